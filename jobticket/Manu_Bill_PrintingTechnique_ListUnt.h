#pragma once
// The job ticket list ("印刷工艺单"): one row per product line of a ticket, opened on the tickets
// not yet started in ticket order. Six state buttons reload it (newest first), the "工单类型"
// box narrows the rows loaded to one bill type, and a row opens its ticket (arrow column, double
// click), its sales order (order-number column) or its production progress (pop-up "进度").
// The full edition adds the requisition mark, the shortfall and the stock of each line; the
// simple edition shows its own columns and re-runs the checked state on refresh.
#include "core/OperationDocuListFrm.h"
#include <QHash>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;

class TManu_Bill_PrintingTechnique_ListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TManu_Bill_PrintingTechnique_ListFrm(QWidget *parent = nullptr);

    QRadioButton *StateBtn[6] = {};   // 未开工, 正在生产, 全部, 完工, 本月, 上月
    QLineEdit *TypeEdt = nullptr;     // "工单类型"
    QToolButton *TypeBtn = nullptr;   // drops the bill types down (F2 in the box)
    QListWidget *sListBox = nullptr;
    QMenu *GridPop = nullptr;
    QAction *ProgressItm = nullptr;   // "进度"

    // Reloads the list with the state of button index (0..5), newest ticket first.
    void StateClick(int index);
    // The chosen bill type narrows the rows loaded.
    void TypeChosen(const QString &type);
    void OpenOrder();
    void OpenProgress();

protected:
    void onBeforeOpen() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(bool simple);
    void openState(int index, bool descending);
    void showTypes();
    QHash<QString, QString> m_marks; // trimmed ticket number -> "√", "*"
    int m_state = 0;
    bool m_simple = false;
};
