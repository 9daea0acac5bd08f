// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Whole games as tables: each file in scenarios/ is a driver script whose
// "=>" lines list, in order, every line the driver must print, by event and
// by the fields that matter:
//
//   click game.cell1
//   => state game.fen=100 game.score="您的分数\n 100" game.cells.1.face=1002
//   => exit 0
//
// A field path walks objects by key and arrays by index; the value is JSON.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays script files through the driver program and compares the JSON lines it prints with those
// the file asks for. load splits a file into the driver's input and a list of expectations; the
// test feeds the input to a new process and pairs the lines it prints with the expectations by
// position. Fields that the scenario does not name are not compared. Both sides of a field become
// compact JSON text first.
struct Field {
    QString path;
    QJsonValue value;
};

struct Expectation {
    int line = 0;
    QString event;
    std::vector<Field> fields;
};

struct Scenario {
    QString script;
    std::vector<Expectation> expected;
    int exitCode = 0;
};

// A JSON document has an array or an object at its top, so a bare 100 is read as [100] and its one
// element taken. The count also catches 1,2 and an empty text. A bad value is reported and the
// reading goes on.
QJsonValue parseValue(const QString& text, int line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + text + "]").toUtf8());
    if (!doc.isArray() || doc.array().size() != 1)
        ADD_FAILURE() << "line " << line << ": not a JSON value: " << text.toStdString();
    return doc.array().at(0);
}

// "=> state a.b=1 c="x y"": the event, then path=value pairs.
Expectation parseExpectation(const QString& text, int line)
{
    Expectation e;
    e.line = line;
    int i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    skipBlanks();
    const int start = i;
    while (i < text.size() && text[i] != ' ')
        ++i;
    e.event = text.mid(start, i - start);
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        const int eq = text.indexOf('=', i);
        if (eq < 0) {
            ADD_FAILURE() << "line " << line << ": expected path=value in " << text.toStdString();
            break;
        }
        const QString path = text.mid(i, eq - i);
        i = eq + 1;
        const int valueStart = i;
        if (i < text.size() && text[i] == '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // value; blanks inside the quotes belong to it.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            // Steps past the closing quote, so that the value keeps both. When there is none, i
            // passes the end of the text, mid stops there, and parseValue reports the value.
            ++i;
        } else {
            // Without quotes the first blank ends the value, so an array or object has to be
            // written with none.
            while (i < text.size() && text[i] != ' ')
                ++i;
        }
        e.fields.push_back({path, parseValue(text.mid(valueStart, i - valueStart), line)});
    }
    return e;
}

Scenario load(const QString& file)
{
    Scenario s;
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString& l = lines[n];
        if (!l.startsWith(QLatin1String("=>"))) {
            s.script += l + '\n';
            continue;
        }
        const QString body = l.mid(2).trimmed();
        // This line sets the status to expect and is not paired with a printed line.
        if (body.startsWith(QLatin1String("exit ")))
            s.exitCode = body.mid(5).toInt();
        else
            s.expected.push_back(parseExpectation(body, n + 1));
    }
    return s;
}

// Goes through an array of one element and cuts off its brackets: 100 becomes [100], then 100
// again.
std::string text(const QJsonValue& v)
{
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2).toStdString();
}

// game.cells.1.face goes by key, key, index and key, as a part that reads as a whole number is an
// index. A step that leads nowhere gives an undefined value and the walk goes on.
QJsonValue walk(QJsonValue v, const QString& path)
{
    for (const QString& key : path.split('.')) {
        bool isIndex = false;
        const int index = key.toInt(&isIndex);
        v = isIndex ? v.toArray().at(index) : v.toObject().value(key);
    }
    return v;
}

class Scenarios : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenarios, PlayAsWritten)
{
    const QString file = QStringLiteral(LUOKAPO_SCENARIO_DIR "/") + QString::fromStdString(GetParam());
    const Scenario s = load(file);

    QProcess drive;
    drive.setProcessChannelMode(QProcess::SeparateChannels);
    drive.start(QStringLiteral(LUOKAPO_DRIVE), {});
    ASSERT_TRUE(drive.waitForStarted());
    drive.write(s.script.toUtf8());
    drive.closeWriteChannel();
    ASSERT_TRUE(drive.waitForFinished(30000)) << "the driver hung";
    EXPECT_EQ(drive.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(drive.exitCode(), s.exitCode);

    const QList<QByteArray> out = drive.readAllStandardOutput().split('\n');
    std::vector<QJsonObject> events;
    for (const QByteArray& line : out) {
        if (line.isEmpty())
            continue;
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
        ASSERT_EQ(err.error, QJsonParseError::NoError) << "not JSON: " << line.toStdString();
        events.push_back(doc.object());
    }

    // Pairs go as far as the shorter list, and the rest of the longer one is reported below. With
    // 5 lines printed and 3 expected, n is 3 and two lines are unexpected.
    const size_t n = std::min(events.size(), s.expected.size());
    for (size_t i = 0; i < n; ++i) {
        const Expectation& e = s.expected[i];
        const QJsonObject& got = events[i];
        const std::string shown = QJsonDocument(got).toJson(QJsonDocument::Compact).toStdString();
        // A wrong event stops the test, since the pairs after it may be out of step; a wrong field
        // is noted and the rest still compared.
        ASSERT_EQ(got.value("event").toString().toStdString(), e.event.toStdString())
            << "scenario line " << e.line << ", driver printed " << shown;
        for (const Field& f : e.fields)
            EXPECT_EQ(text(walk(got, f.path)), text(f.value))
                << "scenario line " << e.line << ", field " << f.path.toStdString() << " in " << shown;
    }
    for (size_t i = n; i < events.size(); ++i)
        ADD_FAILURE() << "unexpected line: " << QJsonDocument(events[i]).toJson(QJsonDocument::Compact).toStdString();
    for (size_t i = n; i < s.expected.size(); ++i)
        ADD_FAILURE() << "scenario line " << s.expected[i].line << ": the driver printed no "
                      << s.expected[i].event.toStdString();
}

std::vector<std::string> scenarioFiles()
{
    std::vector<std::string> files;
    for (const QString& f : QDir(QStringLiteral(LUOKAPO_SCENARIO_DIR)).entryList({"*.scn"}, QDir::Files, QDir::Name))
        files.push_back(f.toStdString());
    return files;
}

// GoogleTest wants names of letters, digits and underscores, so a-b.scn becomes a_b. They must
// also differ, so a_b.scn could not stand beside it.
std::string testName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Driver, Scenarios, ::testing::ValuesIn(scenarioFiles()), testName);

} // namespace
