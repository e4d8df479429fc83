#pragma once
// The requisition material picker ("选择物料"): a material from the stock that requisitions may
// issue, with its size, custom item and warehouse. Its job-ticket mode (the material needs of an
// open job ticket) comes with the job tickets; until they exist the picker opens on the stock.
#include "core/FormatSelFrm.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class TStockSizePanel;
namespace db {
class Query;
}

class TChoice_MaterialsFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_MaterialsFrm(QWidget *parent = nullptr);

    QRadioButton *GzdRadio = nullptr;   // "工艺单"
    QRadioButton *StockRadio = nullptr; // "物料库"
    db::Query *Kcgl_KcfindQry = nullptr;
    QLineEdit *Edit2 = nullptr; // "规格"
    QLineEdit *Edit3 = nullptr; // "自定义项目"
    QPushButton *GgBtn = nullptr;
    TStockSizePanel *CountPnl = nullptr;

    // Whether the job-ticket mode is selected (the caller asks after OK).
    bool jobTicketMode() const;
    void SearchChange();
    void ArrowClick();
    void GgBtnClick();

protected:
    void onFormShow() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
