// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "services.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "timing/windowsync.h"

namespace luokapo::platform {

namespace {

// The width a window's title bar needs to show `title` whole.
int titleBarRoom(const QString& title)
{
    // Window managers write the title in their own font, mostly bold and
    // larger than the text's, beside the window's icon and up to three
    // buttons, each about twice the font's height wide.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    else
        font.setPixelSize(font.pixelSize() * 5 / 4);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 4 * 2 * metrics.height();
}

// A box with the OK button, its words plain text, until it is dismissed.
void runBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& words)
{
    QMessageBox box(icon, title, words, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // A screen reader reads a message box's words from its description
    // where it finds no label of its own in it (Orca over Qt 6.4 finds none).
    box.setAccessibleDescription(words);
    // A box narrower than its title has it cut short ("你…（").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarRoom(title), 0), grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

} // namespace

void Services::runDialog(QDialog& dialog)
{
    dialog.exec();
}

std::optional<QString> Services::askFile(QWidget*, const FileQuestion&)
{
    return std::nullopt;
}

std::optional<int> Services::askNumber(QWidget*, const NumberQuestion&)
{
    return std::nullopt;
}

void Services::tellProblem(QWidget*, const Problem&) {}

void DesktopServices::showMessage(QWidget* parent, const game::Message& message)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case game::Icon::None:
        break;
    case game::Icon::Question:
        icon = QMessageBox::Question;
        break;
    case game::Icon::Critical:
        icon = QMessageBox::Critical;
        break;
    }
    runBox(parent, icon, QString::fromStdString(message.title.empty() ? kApplicationTitle : message.title),
           QString::fromStdString(message.text));
}

void DesktopServices::tellProblem(QWidget* parent, const Problem& problem)
{
    runBox(parent, problem.critical ? QMessageBox::Critical : QMessageBox::Warning, problem.title, problem.words);
}

std::optional<QString> DesktopServices::askFile(QWidget* parent, const FileQuestion& question)
{
    const QString path = question.kind == FileQuestion::Kind::Save
        ? QFileDialog::getSaveFileName(parent, question.title, question.suggested, question.filter)
        : QFileDialog::getOpenFileName(parent, question.title, question.suggested, question.filter);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

std::optional<int> DesktopServices::askNumber(QWidget* parent, const NumberQuestion& question)
{
    bool ok = false;
    const int n = QInputDialog::getInt(parent, question.title, question.label, question.value, question.least,
                                       question.most, 1, &ok);
    return ok ? std::optional(n) : std::nullopt;
}

Services& orDesktop(Services* services)
{
    static DesktopServices desktop;
    return services ? *services : desktop;
}

void DesktopServices::vanish()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    timing::syncWithWindowSystem();
}

void DesktopServices::end()
{
    // Both windows go at once, and no handler after this one runs.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

void DesktopServices::popup(QMenu* menu, const QPoint& globalPos)
{
    menu->exec(globalPos);
}

} // namespace luokapo::platform
