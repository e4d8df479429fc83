#pragma once
// What the two "具体内容" editors share: the quotation line's (TMarket_QuotationContent_DocuFrm)
// and the sales order line's (TMarket_OrderContent_DocuFrm). Both show a part-name box with its
// word list, the part list, a part panel and the grid of the ticked part's process rows; the rows
// are held with cached updates and reach their table in a transaction that first checks that the
// document is still open. The tables and columns that tell the two apart are data
// (ContentEditorTables); what each stores and shows of a part is the derived window's.
#include "core/FormatAllBillEdtFrm.h"
#include "sales/Market_QuotationContent_Rules.h"
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QToolButton;
class TChoice_Technics1Frm;
namespace db {
class Connection;
class DataSet;
class Query;
}
namespace widgets {
class DataGrid;
class GridColumn;
}

namespace sales {
// The process rows of one editor: their statement (the line's rows by the bill and line
// parameters) and the columns the shared commands write.
struct ContentEditorTables
{
    QString rowsSql;
    QString billParam, lineParam;              // the statement's parameters
    QString billColumn, lineColumn, orderColumn; // the row's document, line and row number
    QString itemColumn;                        // the price item ("规格")
    QString groupColumn;                       // the process group the picker gives
    QString modeColumn;                        // the pricing method, empty where the rows keep none
    // The picked processes replace the row the button was pressed on (appended, then that row
    // deleted); otherwise the first pick fills that row and the others follow it.
    bool picksReplaceRow = false;
    // A price item taken from the list also sets the row's part key.
    bool itemSetsPartKey = false;
    // The line's part records and rows as the document's rules store them; each write checks
    // in its transaction that the document is still open.
    QStringList (*partNames)(db::Connection &, const ContentKey &) = nullptr;
    QVariantMap (*partRecord)(db::Connection &, const ContentKey &, const QString &part) = nullptr;
    void (*renamePart)(db::Connection &, const ContentKey &, const QString &part, const QString &name) = nullptr;
    void (*deletePart)(db::Connection &, const ContentKey &, const QString &part) = nullptr;
    void (*requireOpen)(db::Connection &, const QString &bill) = nullptr;
    int (*maxRowOrder)(db::Connection &, const ContentKey &) = nullptr;
};
} // namespace sales

class TMarket_ContentEditor_BaseFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    // ---- part name and part list ----
    QComboBox *ComboBox18 = nullptr;      // the part name, offered from the word list
    QToolButton *SpeedButton3 = nullptr;  // add part
    QListWidget *CheckListBox1 = nullptr; // "部件列表"
    QMenu *PartPop = nullptr;
    QAction *RenameItm = nullptr, *DeleteItm = nullptr; // "修改部件" "删除部件"
    QMenu *NamePop = nullptr;
    QAction *ForgetItm = nullptr;         // "删除" of the name box
    QGroupBox *PartPnl = nullptr;         // the part panel: the derived window's boxes

    // ---- process rows ----
    db::Query *PQry = nullptr;
    widgets::DataGrid *PGrdEh = nullptr;
    QMenu *GridPop = nullptr;
    QAction *AddRowItm = nullptr, *DelRowItm = nullptr; // "增加" "删除"
    QListWidget *ItemLst = nullptr;       // the price items of the row's process

    QPushButton *QdBtn = nullptr;         // OK
    QPushButton *CancelBtn = nullptr;

    // ---- commands ----
    virtual void AddPart() = 0;
    virtual void SelectPart() = 0;
    void RenamePart();
    void DeletePart();
    void ForgetName();
    void PickProcesses();
    void ShowItemList();
    void TakeItem(const QString &item);
    // The ticked part's name (empty when none), and every listed name in list order.
    QString SelectedPart() const;
    QStringList ListedParts() const;

    // A widget or action made with its component name.
    template<class W>
    static W *named(W *w, const char *name)
    {
        w->setObjectName(QLatin1String(name));
        return w;
    }

protected:
    TMarket_ContentEditor_BaseFrm(const sales::ContentEditorTables &tables, QWidget *parent);

    // Builds the window: name box and part list beside the part panel (buildPartPanel fills
    // it), the process grid (addRowColumns gives its columns), OK and cancel.
    void buildEditor(int partStretch);
    virtual void buildPartPanel() = 0;
    virtual void addRowColumns() = 0;
    widgets::GridColumn *addRowColumn(const char *field, const char *title, int width, bool readOnly);
    // A "+" button (picker) and a list button on a grid column, both on F2.
    static void addPickerButton(widgets::GridColumn *c);
    static void addListButton(widgets::GridColumn *c);

    void onFormCreate() override;
    // The derived window's own wiring, after the shared one.
    virtual void wireEditor() {}

    // ---- what the derived window stores ----
    virtual QString billNo() const = 0;
    virtual QString lineNo() const = 0;
    virtual bool editorOpen() const = 0; // the document may be changed
    sales::ContentKey key() const { return {billNo(), lineNo()}; }
    // The ticked part's stored record (columns by lower-case name); empty when none is stored.
    QVariantMap partRecord(const QString &part);
    // After a rename or delete: the panel and rows shown again.
    virtual void partRenamed() = 0;
    virtual void partDeleted() = 0;
    // A row command refused before the part checks (the strict sales flow), its message shown.
    virtual bool rowEditRefused() { return false; }
    virtual void newRowDefaults(db::DataSet &) {}
    // The grid's edit buttons of other columns than the process and the price item.
    virtual void otherEditButton(const QString &) {}
    virtual void cellPressedAt(int, int, const QPoint &) {}
    // Whether the ticked part is a booklet ("样本"): its processes and price items.
    virtual bool bookletPart() const = 0;

    // Fills the name box from the word list (with text shown) and the part list, nothing ticked.
    void fillNamesAndParts(const QString &text);
    // The name typed in the box listed (once) and ticked alone; false when empty or refused.
    bool listTypedName();
    // More than one ticked after a click: the current item alone stays ticked.
    void keepOneTicked();
    void tickOnly(QListWidgetItem *item);
    // The row key of the ticked part: its name, and "-" and the sides when the sides are given.
    QString partKeyWithSides(const QString &sides) const;
    virtual QString processPartKey() const = 0;

    // The line's rows opened again for this showing.
    void openRows();
    // The ticked part's rows, every row of the line while none is ticked.
    void filterRowsToPart();
    virtual void processRowsChanged() { filterRowsToPart(); }
    bool rowCommandAllowed(bool needsRecord = true);
    // Writes the cached row changes after checking the document is open; a refusal reloads.
    void storeRows();
    void reloadRows();
    // Runs a write; a refusal or database error is shown. False when it did not happen.
    bool write(const std::function<void()> &fn);

    const sales::ContentEditorTables m_tables;
    sales::ProcessCatalogue m_catalogue;
    bool m_batch = false;          // a walk of rows: posts are stored together
    QSet<QString> m_walkMessages;  // messages shown once per walk
    int m_maxOrder = 0;
    bool m_filling = false;        // the part list is being filled: its item changes select nothing
    Qt::CheckState m_pressedState = Qt::Unchecked;
    QPointer<TChoice_Technics1Frm> m_processPicker;
};
