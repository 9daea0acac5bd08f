// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What a screen reader is told of a change away from the focus: the score
// after a strike, a pause, the replay's place. To assistive technology the
// teller is a notification that appears with its words as its name, which
// Orca speaks as it comes (it drops the description and name changes Qt 6.4
// sends). It is never shown on the screen and never takes the focus; with
// no assistive technology listening it sends nothing.
#pragma once

#include <QString>
#include <QWidget>

namespace luokapo::platform {

class Teller : public QWidget {
    Q_OBJECT
public:
    explicit Teller(QWidget* parent);

    void tell(const QString& words);
    // What it told last, for its tests.
    const QString& told() const { return told_; }

private:
    QString told_;
};

} // namespace luokapo::platform
