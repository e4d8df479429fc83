#pragma once
// The part layout panel of the job ticket: the figures of the selected part (sides, quantity and
// pages, press kind, paper, press sheet, ups, cut size and sheets, plate groups, spoilage,
// corrugated board) with the part-name box and its add button. The boxes are plain texts; the
// part commands (Manu_TicketParts.h) read and fill them, and the display rules here switch them
// by press kind, booklet and sides.
#include "core/costing/Imposition.h"
#include "jobticket/Manu_TicketParts_Rules.h"
#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TManu_TicketPartPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TManu_TicketPartPanel(QWidget *parent = nullptr);

    // part name, its word list and the add button
    QLineEdit *ComboBox18 = nullptr;
    QToolButton *WordBtn = nullptr;
    QToolButton *SpeedButton7 = nullptr; // "增加部件"
    // row 1
    QLineEdit *BmEdt = nullptr;          // "单双面" (chosen from its list)
    QToolButton *BmBtn = nullptr;
    QLineEdit *ProductEdt = nullptr;     // "部件数量"
    QWidget *PagesGrp = nullptr;         // pages per copy with its captions
    QLabel *PagesLbl1 = nullptr, *PagesLbl2 = nullptr;
    QLineEdit *DBNumberEditEh5 = nullptr; // pages per copy
    QCheckBox *CheckBox2 = nullptr;      // "样本"
    QLabel *PsCapLbl = nullptr;          // "P数"
    QLineEdit *PsEdt = nullptr;
    QLabel *MemoLbl = nullptr;           // the plate note
    QRadioButton *RadioButton4 = nullptr; // "胶 印"
    QRadioButton *RadioButton5 = nullptr; // "轮 转"
    // row 2
    QLabel *PaperLbl = nullptr;          // "纸张名称" / "带料名称"
    QLineEdit *DBEditEh3 = nullptr;      // paper (picked)
    QToolButton *PaperBtn = nullptr;
    QLabel *Image2 = nullptr;            // the paper card
    QCheckBox *CheckBox5 = nullptr;      // "客户来料"
    QCheckBox *CheckBox6 = nullptr;      // "部件整体发外"
    QWidget *WlGrp = nullptr;            // corrugated board, shown for packaging plants
    QLineEdit *WlNameEdt = nullptr;
    QToolButton *WlBtn = nullptr;
    QLabel *WlIdLbl = nullptr;
    QLineEdit *WlWidthEdt = nullptr, *WlLenEdt = nullptr, *WlQtyEdt = nullptr;
    // row 3
    QLabel *PsizeLbl = nullptr, *PwidLbl = nullptr, *PlenLbl = nullptr, *PwidUnitLbl = nullptr, *PlenUnitLbl = nullptr;
    QLineEdit *PwidEdt = nullptr;
    QToolButton *PwidBtn = nullptr;
    QLineEdit *PlenEdt = nullptr;
    QLineEdit *PqtyEdt = nullptr;
    QLabel *SjUnitLbl = nullptr;
    QLabel *PedtLbl = nullptr;           // "拼版数" / "单面P数"
    QLineEdit *Pedt = nullptr;
    QCheckBox *zhenfanCmb = nullptr;     // "正反版" / "单面"
    QLineEdit *Zhengfan1Edt = nullptr, *Zhengfan2Edt = nullptr;
    QCheckBox *ZsCmb = nullptr;          // "专色"
    QLabel *ZsLbl = nullptr;
    QLineEdit *Zs1Edt = nullptr, *Zs2Edt = nullptr;
    // row 4
    QLineEdit *KlLenEdt = nullptr;       // cut width
    QToolButton *KlBtn = nullptr;
    QLineEdit *KlWidEdt = nullptr;       // cut length
    QLabel *KlWUnitLbl = nullptr, *KlLUnitLbl = nullptr;
    QLineEdit *KlQtyEdt = nullptr;
    QLabel *KlUnitLbl = nullptr;
    QLabel *KsLbl = nullptr;             // "开料K数"
    QLineEdit *KsEdt = nullptr;
    QCheckBox *ZifanCmb = nullptr;       // "自翻版"
    QLabel *Zifan1Lbl = nullptr, *Zifan2Lbl = nullptr;
    QLineEdit *Zifan1Edt = nullptr;      // turn method (chosen from its list)
    QToolButton *Zifan1Btn = nullptr;
    QLineEdit *Zifan2Edt = nullptr, *Zifan3Edt = nullptr;
    // row 5
    QLineEdit *FzEdt = nullptr;          // "伸放"
    QLabel *FzUnitLbl = nullptr;
    QPushButton *Button5 = nullptr;      // save the part
    QCheckBox *CheckBox1 = nullptr;      // "自动排版"
    QLabel *MachineLbl = nullptr;
    QLineEdit *DBEditEh7 = nullptr;      // machine (chosen from its list)
    QToolButton *MachineBtn = nullptr;
    QLabel *LayoutLbl = nullptr;         // "排版类型"
    QLineEdit *LayoutEdt = nullptr;      // the layout type (chosen from its list: starts the calculator)
    QToolButton *LayoutBtn = nullptr;
    QPushButton *LayoutResultBtn = nullptr; // "排版结果": takes the calculator's layout
    // hidden holders
    QLineEdit *StyleEdt = nullptr;       // the product size text
    QLineEdit *GgNameEdt = nullptr;      // the size template's name
    QLabel *PMjLbl = nullptr;            // the area in m2

    // The held paper of the selected part.
    QString paperId, paperUnit, paperPrice;
    // A press on the paper card picture: the material card on the paper (the held id, else the
    // first material of the paper box's name), shown modally.
    void OpenPaperCard();
    double paperFactor = 0;

    // The boxes as the rules read them; partName and cutSheetUnit come with them.
    jobticket::PartBoxes boxes(const QString &partName) const;
    // Fills every box from a part record's figures (the held unit and price stay as they are).
    void setBoxes(const jobticket::PartBoxes &b);
    // Empties the figures of a new part: name, sizes, sheets, cuts, ups, spoilage, P count,
    // paper, plate note, area, quantity and the corrugated board.
    void clearFigures();
    // The figures the recalculation triggers read and write.
    costing::TicketPanel ticketPanel(const QString &partName, bool partSelected) const;
    void setTicketPanel(const costing::TicketPanel &p);

    // The display rules. productUnit: the current product line's unit; packaging: the business
    // type is "包装印刷".
    void UpdateDisplay(const QString &productUnit, bool packaging);

    // The unit labels after the cut size: "mm", or for paper sold by area the adhesive unit.
    void setCutUnit(const QString &paperUnitText);
};
