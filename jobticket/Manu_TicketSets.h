#pragma once
// The lower part of the job ticket: the five sets that say how the work is made (parts,
// materials, prepress, printing and post-press rows) on their pages, beside the process tree, the
// list of the ticket's parts, the offcut mark and the sample-picture button.
#include <QSplitter>

class QCheckBox;
class QListWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
namespace db {
class Connection;
class Query;
} // namespace db
namespace widgets {
class DataGrid;
}

class TManu_TicketSetsPnl : public QSplitter
{
    Q_OBJECT
public:
    explicit TManu_TicketSetsPnl(QWidget *parent = nullptr);

    QTreeWidget *GxTree = nullptr;       // the process tree
    QListWidget *PartChk = nullptr;      // "部件列表"
    QCheckBox *BjlCbx = nullptr;         // "有边角料要退"
    QToolButton *SamplePicBtn = nullptr; // "样图"
    QTabWidget *PageControl1 = nullptr;
    widgets::DataGrid *PartGrd = nullptr;  // "部件清单"
    widgets::DataGrid *MatGrd = nullptr;   // "材料清单"
    widgets::DataGrid *PreGrd = nullptr;   // "印前工序"
    widgets::DataGrid *PrintGrd = nullptr; // "印刷工序"
    widgets::DataGrid *PostGrd = nullptr;  // "印后工序"
    db::Query *PartQry = nullptr;
    db::Query *MatQry = nullptr;
    db::Query *PreQry = nullptr;
    db::Query *PrintQry = nullptr;
    db::Query *PostQry = nullptr;

    void setConnection(db::Connection *con);
    // Reads the five sets and the part list of the ticket; offcuts ticks the offcut mark.
    void open(db::Connection &con, const QString &ticket, bool offcuts);
    // Posts the row being edited in any set.
    void postEdits();
    void untickParts();
    void setEditable(bool on);

signals:
    // The sets and the part list were read again (a ticket loaded, saved or copied into).
    void opened();
};
