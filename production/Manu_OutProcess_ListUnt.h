#pragma once
// The outsourcing order registers: the order register ("发外加工", one row per order, radio
// buttons for receipt and audit state and periods), the order line register ("发外加工明细"; the
// simple edition's "发外加工" with its add button) and the progress list ("发外加工进度跟踪表", the
// lines still waiting for goods, each closed for good by "调整"). Orders open in the outsourcing
// order window, modally.
#include "core/OperationDocuListFrm.h"
#include "core/OperationRptListFrm.h"
#include <QList>

class QMenu;
class QRadioButton;
class QToolButton;
namespace production {
class ProduceFilterTree;
}

class TManu_OutProcess_ListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TManu_OutProcess_ListFrm(QWidget *parent = nullptr);

    // "发外未入库", "全部已审单据", "未审核单据", "本月单据", "上月单据".
    QList<QRadioButton *> Radios;
    production::ProduceFilterTree *LeftTrew = nullptr;

    // The checked radio button's list and condition, reopened; a tree filter stays in force.
    void RadioClick(int index);

protected:
    void onBeforeOpen() override;

private:
    int m_radio = 0;
};

class TManu_OutProcess_ListDetailFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_OutProcess_ListDetailFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QToolButton *AddBtn = nullptr; // the simple edition's "新增"

    // The current line's order in the order window, modally.
    bool OpenCurrentOrder();
    // A new order in the order window, modally (simple edition).
    void AddClick();

protected:
    void onFormShow() override;
};

class TManu_OutMachiningProgress_ListDetailFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_OutMachiningProgress_ListDetailFrm(QWidget *parent = nullptr);

    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr; // "调整"

    bool OpenCurrentOrder();

protected:
    void onFormShow() override;
};

namespace prodlists {
// Opens order wxd in the outsourcing order window, modally; false without the window.
bool ShowOutsourcingOrder(const QString &wxd);
} // namespace prodlists
