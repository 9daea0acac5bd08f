// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What is wrong with how a window is laid out, walked down every laid-out
// widget in it: a shown part its layout places that lies outside its
// widget, over another part, or squeezed below its least size. For the
// tests that fit the records on the screens players have, offscreen and on
// a real X server.
#pragma once

#include <QLayout>
#include <QRect>
#include <QWidget>

#include <string>
#include <vector>

namespace luokapo::test {

inline std::string show(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

inline std::string nameOf(const QWidget* w)
{
    const QString n = w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
    return std::string(w->metaObject()->className()) + " '" + n.toStdString() + "'";
}

struct LayoutFault {
    enum class Kind { Outside, Over, Squeezed };
    Kind kind;
    std::string words;
};

inline void addLayoutFaults(QWidget* w, std::vector<LayoutFault>& faults)
{
    using K = LayoutFault::Kind;
    if (QLayout* layout = w->layout()) {
        std::vector<QWidget*> parts;
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* part = layout->itemAt(i)->widget(); part && part->isVisible())
                parts.push_back(part);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const QRect a = parts[i]->geometry();
            if (!w->rect().contains(a))
                faults.push_back({K::Outside, nameOf(parts[i]) + " at " + show(a) + " outside " + nameOf(w) + " "
                                                  + show(w->rect())});
            const QSize least = parts[i]->minimumSizeHint().expandedTo(parts[i]->minimumSize());
            if (a.width() < least.width() || a.height() < least.height())
                faults.push_back({K::Squeezed, nameOf(parts[i]) + " squeezed to " + show(a)});
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                if (a.intersects(parts[j]->geometry()))
                    faults.push_back({K::Over, nameOf(parts[i]) + " " + show(a) + " overlaps " + nameOf(parts[j]) + " "
                                               + show(parts[j]->geometry())});
        }
    }
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            addLayoutFaults(child, faults);
}

inline std::vector<LayoutFault> layoutFaults(QWidget* w)
{
    std::vector<LayoutFault> faults;
    addLayoutFaults(w, faults);
    return faults;
}

} // namespace luokapo::test
