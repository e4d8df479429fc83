#pragma once
// The size picker: the common sizes of one use, production ("生产") or sales (any other value).
#include "core/FormatSelFrm.h"
#include <QPointer>

class QLineEdit;
class QLabel;
namespace db {
class Query;
}

class TChoice_SelStyleFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
    Q_PROPERTY(QString SizeUse MEMBER SizeUse)
public:
    explicit TChoice_SelStyleFrm(QWidget *parent = nullptr);

    // "生产" for the production sizes; callers pass "销售" for the sales sizes.
    QString SizeUse;

    db::Query *SelQry = nullptr;
    QLabel *NumLbl = nullptr;
    QLineEdit *NumEdt = nullptr; // "长\宽\高": width, length or height equal to the number

    // The use the list shows: "生产" or "销售".
    QString use() const;
    void NumEdtChange();
    void NewBtnClick();

protected:
    void onFormShow() override;
    void showEvent(QShowEvent *event) override;
};

// The size picker, created once and kept.
TChoice_SelStyleFrm *SelStyleForm();
