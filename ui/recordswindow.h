// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// 成绩记录: the records window. A histogram of every recorded reaction time
// with the last game's drawn over it, the ten best completed games, the
// totals, and what went wrong with the records file, if anything did. It
// reads through the recorder, so the game just played is in it.
#pragma once

#include <QDialog>
#include <QWidget>

#include <optional>
#include <vector>

#include "records/recorder.h"

class QLabel;
class QTableWidget;

namespace luokapo::ui {

class Histogram : public QWidget {
    Q_OBJECT
public:
    explicit Histogram(QWidget* parent = nullptr);
    void setTimes(std::vector<int> all, std::vector<int> lastGame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> bins_;
    std::vector<int> lastBins_;
    std::optional<double> median_;
    std::optional<int> best_;
};

class RecordsWindow : public QDialog {
    Q_OBJECT
public:
    // `recorder` may be null: this run keeps no records.
    explicit RecordsWindow(records::Recorder* recorder, QWidget* parent = nullptr);

    // The records are read on the recorder's thread; this shows them.
    void present(const records::Snapshot& snapshot);
    bool loaded() const { return loaded_; }

Q_SIGNALS:
    void shown();

private:
    Histogram* histogram_;
    QTableWidget* table_;
    QLabel* totals_;
    QLabel* timing_;
    QLabel* status_;
    QLabel* empty_;
    bool loaded_ = false;
};

// The plain words for what became of the records file; empty when all is well.
QString statusText(const records::StoreStatus& status);

// One plain sentence: what a reaction time is, timed as `onset` tells.
QString reactionTimeText(records::Onset onset);

} // namespace luokapo::ui
