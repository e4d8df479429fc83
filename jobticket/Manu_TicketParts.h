#pragma once
// The parts of the job ticket window: the part list beside the process tree, the part layout
// panel above the lower pages, and their commands (add, select, save, rename, delete, copy a
// part, the part-name words), the recalculation triggers of the panel's boxes and its pickers
// and drop-downs. The window creates it once; everything it reads or writes goes through
// Manu_TicketParts_Rules.h.
#include "core/costing/Imposition.h"
#include "jobticket/Manu_TicketPartPanel.h"
#include "jobticket/Manu_TicketParts_Rules.h"
#include <QHash>
#include <QObject>

class QAction;
class QListWidget;
class QListWidgetItem;
class TManu_Printing_DocuFrm;
namespace widgets {
class DataGrid;
}

class TManu_TicketParts : public QObject
{
    Q_OBJECT
public:
    explicit TManu_TicketParts(TManu_Printing_DocuFrm *window);

    TManu_TicketPartPanel *Panel = nullptr;
    QAction *RenameItm = nullptr; // part list menu "修改部件"
    QAction *DeleteItm = nullptr; // "删除部件"
    QAction *CopyItm = nullptr;   // "复制部件"
    QAction *WordDelItm = nullptr; // part-name box menu "删除"
    QListWidget *ListBox1 = nullptr;      // the drop-down list
    widgets::DataGrid *DropGrd = nullptr; // the drop-down grid

    // The first ticked part name (empty when none) and the number of ticked parts.
    QString GetCheckedPart() const;
    int CountCheckedParts() const;

    // The paper cost of the selected part from the paper and corrugated boxes.
    double CalcPaperCost() const;

    // The window closed: what its panels held goes with it, so the ticket opened next (the same
    // one too) starts from its stored parts.
    void WindowClosed();

private:
    void AddPart();
    void SelectPart(QListWidgetItem *clicked);
    void SavePart();
    void RenamePart();
    void DeletePart();
    void CopyPart();
    void RunTrigger(costing::TicketTrigger trigger);
    void PackagingSizes();
    void UpdateDisplay();
    void PickPaper(bool corrugated);
    void PickPressSize();
    void ShowList(int tag, QWidget *anchor, const QString &items);
    void ShowGrid(int tag, QWidget *anchor, const QString &sql, int width);
    void ListChosen();
    void GridChosen();
    void SetsReopened();
    // The layout calculators: a type chosen from the list starts its calculator with the part's
    // figures; the result button takes the layout it left into the boxes and recomputes.
    void StartLayout(const QString &typeName);
    void TakeLayout();

    bool ticketOpen() const;
    // A choice or command on a ticket that is not open says so; a browse ticket goes into edit.
    bool editableOrSay();
    QString ticketNo() const;
    QString productValue(const char *field) const;
    void narrowSets(const QString &part);
    void applyNewPartDefaults();
    void reopenPartGrid(const QString &current);
    QStringList listedNames() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The panel's figures belong to the part it shows: what was typed for a part and not saved
    // is held while another part is shown, and shown again when the part is.
    void holdTyped();
    void showPanelPart(const QString &part);

    TManu_Printing_DocuFrm *m_window;
    costing::SpoilageSettings m_spoilage;
    QString m_shownTicket; // the ticket whose sets were opened last
    QString m_panelPart;   // the part whose figures the panel shows
    jobticket::PartBoxes m_filled;                   // the panel as its record or defaults filled it
    QHash<QString, jobticket::PartBoxes> m_typed;    // typed and unsaved, by part
};
