#pragma once
// The material purchase plan ("采购计划"): the material needs of job tickets with the stock beside
// them, by period, with the filter tree at the left. Ticked needs become one new purchase order of
// the focused line's supplier; "删除" hides a need. The window is made once and kept: its lines,
// ticks and filter stay between openings.
#include "core/OperationRptListFrm.h"

class QAction;
class QCheckBox;
class QMenu;
class QRadioButton;
class QToolButton;
namespace production {
class ProduceFilterTree;
}

class TManu_Purchase_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_Purchase_ListRepFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QRadioButton *RadioButton1 = nullptr; // "本月单据"
    QRadioButton *RadioButton2 = nullptr; // "上月单据"
    QRadioButton *RadioButton3 = nullptr; // "全部单据"
    QCheckBox *CheckBox1 = nullptr;       // "全选"
    QToolButton *ExitBtn = nullptr;       // "刷新"
    QToolButton *SpeedButton2 = nullptr;  // the push into a purchase order
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;                // "删除"

    static const QString OrderWindow; // "TPurc_Order_DocuFrm"

    // The ticked lines' bookmarks in the order they were ticked.
    QList<qint64> tickedInOrder() const { return m_tickOrder; }

protected:
    void onFormShow() override;
    void showEvent(QShowEvent *event) override;

private:
    void radioClick();
    void openLines();
    void refreshClick();
    void deleteClick();
    void pushClick();
    void ticksChanged();
    int m_period = -1; // the radio button whose lines are loaded
    QList<qint64> m_tickOrder;
};
