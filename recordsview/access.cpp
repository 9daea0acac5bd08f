// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "access.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <map>
#include <utility>

#include "platform/teller.h"
#include "recordsview/gamelists.h"

namespace luokapo::recordsview {

namespace {

// Gives screen readers an account of two things whose parts are not widgets: a game list's cells
// and the tabs of a marked tab widget. Qt asks accountOf for an object's account; that account
// makes one child per cell or tab when asked and keeps it in a Children store, so a client meets
// the same child again under the same id. The children hold no text or state of their own: they
// read the live widget through a guarded pointer, and turn invalid once it is gone or has shrunk.
// Work asked for by a press is queued until the client's call has returned. The factory and the
// marks on a tab widget must be in place before Qt first asks for its account, since Qt keeps the
// one it made.
const char kPageTabs[] = "luokapoPageTabs";

// An action's work runs once the call that asked for it has been answered:
// a client waits for that answer, and a window opened inside the call would
// hold it until the window closed.
template <typename F>
void afterReturning(QObject* on, F work)
{
    // The call is tied to `on`: if that object is destroyed before the event loop gets to it, the
    // work is dropped. The work must not hold a pointer to the account that queued it, which may
    // be deleted in between.
    QMetaObject::invokeMethod(on, std::move(work), Qt::QueuedConnection);
}

// Children made by a parent's account, kept by id for as long as it lasts
// (the bus knows a child by its id).
class Children {
public:
    // The children have no QObject, so Qt cannot delete them along with one: the parent's account
    // has to do it here.
    ~Children() { clear(); }
    // `make` runs only when no live child is known for the key, and must return a new heap object.
    // The call is const, as are Qt's child queries, hence the mutable map.
    template <typename Make>
    QAccessibleInterface* get(std::pair<int, int> key, Make make) const
    {
        // An id alone does not prove that its child still lives. Where Qt no longer knows the id,
        // a new child is made and its id replaces the old one under the same key.
        if (const auto it = ids_.find(key); it != ids_.end())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second))
                return known;
        QAccessibleInterface* made = make();
        // Registering hands the child to Qt's cache, which owns it from here on: it must go by its
        // id, not by a plain delete.
        ids_[key] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    void clear()
    {
        // After this, pointers handed out earlier dangle, while a client's old id merely finds
        // nothing.
        for (const auto& [key, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

private:
    mutable std::map<std::pair<int, int>, QAccessible::Id> ids_;
};

// What a part of a widget that has no children of its own (a list's cell,
// a tab) tells of where it stands: its widget's window, the widget as its
// parent.
template <typename Owner>
class PartAccess : public QAccessibleInterface {
public:
    explicit PartAccess(Owner* owner)
        : owner_(owner)
    {
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    // Qt hands back the widget's cached account, so the parent is the very object that made this
    // part. TableAccess::indexOfChild compares pointers on the strength of that.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Goes null when the widget dies, as a client may still ask about a part after that. isValid
    // is to be checked before the owner is used.
    QPointer<Owner> owner_;
};

// One cell of a game list, or (row -1) its column's header.
class CellAccess final : public PartAccess<GameTable>,
                         public QAccessibleTableCellInterface,
                         public QAccessibleActionInterface {
public:
    CellAccess(GameTable* table, int row, int column)
        : PartAccess(table)
        , row_(row)
        , column_(column)
    {
    }

    bool isValid() const override
    {
        // A header passes the row test even in an empty list, as -1 is below 0 rows. Only the
        // upper bounds are tested: the table's account lets no smaller row or column through when
        // it makes a cell.
        return owner_ && column_ < owner_->columnCount() && row_ < owner_->rowCount();
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QTableWidgetItem* item = header() ? owner_->horizontalHeaderItem(column_) : owner_->item(row_, column_);
            // The whole words where the list shows them shortened.
            const QString whole = item ? item->data(Qt::AccessibleTextRole).toString() : QString();
            // First the accessible text, then the text shown, and last a word for "none", so that
            // an empty or missing item is still read out as something.
            const QString words = !whole.isEmpty() ? whole : item ? item->text() : QString();
            return words.isEmpty() ? QStringLiteral("无") : words;
        }
        return {}; // what a row does is the list's description, told once
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (header()) {
            const QHeaderView* h = owner_->horizontalHeader();
            // The section's position in the viewport already takes sideways scrolling into
            // account, so the header's rectangle moves along with its column.
            const QRect r(h->sectionViewportPosition(column_), 0, h->sectionSize(column_), h->height());
            return QRect(h->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        const QRect r = owner_->visualRect(owner_->model()->index(row_, column_));
        return QRect(owner_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return header() ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        if (!owner_->isVisible())
            s.invisible = true;
        // The headers lie outside the list's viewport, so this test would call them offscreen even
        // in full view: it is made for cells only.
        const QRect inView = QRect(owner_->viewport()->mapToGlobal(QPoint(0, 0)), owner_->viewport()->size());
        if (!header() && !inView.intersects(rect()))
            s.offscreen = true;
        // A header can be neither focused nor selected, so it leaves with no more than its
        // visibility told.
        if (header())
            return s;
        s.focusable = true;
        s.selectable = true;
        s.selected = isSelected();
        s.focused = owner_->hasFocus() && owner_->currentIndex() == owner_->model()->index(row_, column_);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as a void pointer, so the cast to the exact base must happen here:
        // with several bases, each lies at its own offset in the object.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // As a cell of the table.
    bool isSelected() const override
    {
        return isValid() && !header() && owner_->selectionModel()->isSelected(owner_->model()->index(row_, column_));
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        // The header is asked of the table's account and not made here, so the client gets the
        // same child, with the same id, as when it walks the table.
        QAccessibleTableInterface* t = parent() ? parent()->tableInterface() : nullptr;
        QAccessibleInterface* h = t && !header() ? t->cellAt(-1, column_) : nullptr;
        return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // Its actions: press opens the row's game, toggle selects the row.
    QStringList actionNames() const override
    {
        if (header())
            return {};
        return {pressAction(), toggleAction()};
    }
    QString localizedActionName(const QString& name) const override
    {
        if (name == pressAction())
            return QStringLiteral("看经过与重放");
        if (name == toggleAction())
            return QStringLiteral("选中这一行");
        return {};
    }
    QString localizedActionDescription(const QString& name) const override
    {
        if (name == pressAction())
            return QStringLiteral("打开这一局的页：它的数字、经过和重放");
        return localizedActionName(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || header())
            return;
        // The row is copied because this cell may be deleted before the queued work runs:
        // modelChange clears all cells. The list is held by a guarded pointer for the same reason.
        const int row = row_;
        if (name == pressAction())
            afterReturning(owner_, [t = owner_, row] {
                if (t)
                    t->chooseRow(row);
            });
        else if (name == toggleAction())
            owner_->selectRow(row);
    }

private:
    bool header() const { return row_ < 0; }

    int row_;
    int column_;
};

// A game list as a table: its column headers first, then its cells row by
// row (the order the list view's own focus events count in).
class TableAccess final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableAccess(GameTable* table)
        : QAccessibleWidget(table, QAccessible::Table)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The header counts as one more row, so a list without games still has its column headers as
    // children.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        // With 5 columns and 3 rows there are 20 children: 0 to 4 are the headers, and index 12
        // gives 12 / 5 - 1 = row 1 and 12 % 5 = column 2.
        return cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QAccessibleTableCellInterface* c =
            child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        // A cell of another table would give a believable but false index, so its parent is
        // compared too.
        if (!c || child->parent() != this)
            return -1;
        // The inverse of child: row 1, column 2 of 5 columns gives (1 + 1) * 5 + 2 = 12. The two
        // must be changed together.
        return (c->rowIndex() + 1) * columnCount() + c->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // indexAt counts from the viewport's corner, not the widget's, which also holds the
        // headers. A point below the last row finds no index and so no child.
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(at);
        return index.isValid() ? cell(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? cell(current.row(), current.column()) : nullptr;
    }
    // With a row current, the focus is its cell's, not the list's.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (focusChild())
            s.focused = false;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        // An empty list has no cell that could tell why nothing is there, so the list's own
        // description does.
        if (t == QAccessible::Description && rowCount() == 0)
            return view()->emptyText();
        return QAccessibleWidget::text(t);
    }

    // As a table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Row -1 is let through on purpose: CellAccess::columnHeaderCells asks for its header that
        // way.
        if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return cell(row, column);
    }
    int selectedCellCount() const override { return static_cast<int>(view()->selectionModel()->selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& i : view()->selectionModel()->selectedIndexes())
            cells << cell(i.row(), i.column());
        return cells;
    }
    QString columnDescription(int column) const override
    {
        // Chosen like a header cell's name, but without the word for "none": a column with no
        // header gives an empty string.
        const QTableWidgetItem* h = view()->horizontalHeaderItem(column);
        const QString whole = h ? h->data(Qt::AccessibleTextRole).toString() : QString();
        return !whole.isEmpty() ? whole : h ? h->text() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return view()->columnCount(); }
    int rowCount() const override { return view()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        // Qt lists a row here only when all its columns are selected; a row selected in part shows
        // up in selectedCells alone.
        for (const QModelIndex& i : view()->selectionModel()->selectedRows())
            rows << i.row();
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return view()->selectionModel()->isRowSelected(row, {}); }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        view()->selectRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        if (!isRowSelected(row))
            return false;
        view()->clearSelection();
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // Cells are keyed by row and column. Once rows are added, removed or moved, a kept id would
    // speak for another game, so all are dropped and made anew, under new ids, when next asked
    // for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { cells_.clear(); }

private:
    // The cast holds because accountOf makes this account only for a GameTable.
    GameTable* view() const { return static_cast<GameTable*>(widget()); }
    QAccessibleInterface* cell(int row, int column) const
    {
        // The way to a cell from all of this account's methods, so that one position never has two
        // children at a time. Callers check the range first.
        return cells_.get({row, column}, [&] { return new CellAccess(view(), row, column); });
    }

    Children cells_;
};

// One tab of the records window's pages.
class TabAccess final : public PartAccess<QTabBar>, public QAccessibleActionInterface {
public:
    TabAccess(QTabBar* bar, int index)
        : PartAccess(bar)
        , index_(index)
    {
    }

    // The index is a position, not a particular tab: if tabs are removed or moved, this part
    // speaks for whichever tab now stands there.
    bool isValid() const override { return owner_ && index_ < owner_->count(); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return owner_->tabText(index_);
        if (t == QAccessible::Description)
            return owner_->tabToolTip(index_);
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = owner_->tabRect(index_);
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        if (!owner_->isVisible())
            s.invisible = true;
        s.focusable = true;
        s.selectable = true;
        const bool current = owner_->currentIndex() == index_;
        s.selected = current;
        // Qt gives the keyboard focus to the bar as a whole; it is told as that of the current
        // tab, in step with TabsAccess::focusChild.
        s.focused = current && owner_->hasFocus();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionName(const QString& name) const override
    {
        return name == pressAction() ? QStringLiteral("显示这一页") : QString();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !isValid())
            return;
        // Bar and index are copied, so the work does not depend on this part still being there
        // when it runs.
        afterReturning(owner_, [bar = owner_, index = index_] {
            if (bar)
                bar->setCurrentIndex(index);
        });
    }

private:
    int index_;
};

// The bar's account: its children are the tabs by position. They need no clearing when a title
// changes, as a tab reads its text from the bar each time it is asked.
class TabsAccess final : public QAccessibleWidget {
public:
    explicit TabsAccess(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // The store's keys are pairs for the sake of table cells; a tab uses the first half and
        // leaves the second at 0.
        return tabs_.get({index, 0}, [&] { return new TabAccess(bar(), index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers works because child returns the kept part for an index; tabs not yet
        // asked for are made along the way.
        for (int i = 0; i < bar()->count(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int at = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return at >= 0 ? child(at) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // An empty bar has the current index -1, which child answers with null.
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }
    // The focus is the current tab's, not the bar's.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (focusChild())
            s.focused = false;
        return s;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
    Children tabs_;
};

// The pages around the tabs: Qt counts the focus of the tabs as theirs too.
class PagesAccess final : public QAccessibleWidget {
public:
    explicit PagesAccess(QTabWidget* pages)
        : QAccessibleWidget(pages)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The tab widget passes its focus on to its bar, and Qt then reports both as focused.
        // Cleared here, the focus is told once, by the tab.
        s.focused = false;
        return s;
    }
};

// Qt calls this with the object's class name and, while no account is found, with those of its
// base classes in turn. Null means "not ours" and leaves the object to Qt's own accounts, as with
// a tab bar that was not marked.
QAccessibleInterface* accountOf(const QString& className, QObject* object)
{
    if (className == QLatin1String(GameTable::staticMetaObject.className()))
        return new TableAccess(static_cast<GameTable*>(object));
    if (className == QLatin1String("QTabBar") && object->property(kPageTabs).toBool())
        return new TabsAccess(static_cast<QTabBar*>(object));
    if (className == QLatin1String("QTabWidget") && object->property(kPageTabs).toBool())
        return new PagesAccess(static_cast<QTabWidget*>(object));
    return nullptr;
}

} // namespace

// May be called any number of times: the static's initialiser runs once. Without it, game lists
// get Qt's ordinary table account.
void installAccess()
{
    static const bool installed = [] {
        QAccessible::installFactory(accountOf);
        return true;
    }();
    (void)installed;
}

// Call it once for each tab widget, before its account is first asked for. A second call would
// connect a second teller, and each page turned would be told twice.
void markPages(QTabWidget* pages)
{
    installAccess();
    // Both are marked, since Qt asks for the account of the widget and of its bar separately, and
    // accountOf looks at the object it is given.
    pages->setProperty(kPageTabs, true);
    pages->tabBar()->setProperty(kPageTabs, true);
    // A page turned from inside it (Ctrl+Tab) is told by name: the focus
    // stays where it was, and a screen reader would say only the tab list.
    // On the tabs themselves, the arrow keys' focus says it already.
    auto* teller = new platform::Teller(pages);
    // tellPage finds the teller by this name. As a child of the pages it is deleted with them, and
    // the connection below ends with it.
    teller->setObjectName(QLatin1String(kPageTabs));
    QObject::connect(pages, &QTabWidget::currentChanged, teller, [pages](int index) {
        // The index is -1 when the last page has been removed: there is then no page to name.
        if (index >= 0 && !pages->tabBar()->hasFocus())
            tellPage(pages);
    });
}

void tellPage(QTabWidget* pages)
{
    // Only direct children are searched, so a teller belonging to a tab widget inside one of the
    // pages is not taken for this one. Pages that were never marked have none, and nothing is
    // told.
    if (auto* teller = pages->findChild<platform::Teller*>(QLatin1String(kPageTabs), Qt::FindDirectChildrenOnly))
        teller->tell(QStringLiteral("%1 页").arg(pages->tabText(pages->currentIndex())));
}

} // namespace luokapo::recordsview
