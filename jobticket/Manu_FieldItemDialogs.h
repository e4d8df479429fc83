#pragma once
// The three small dialogs of the process panels' item commands: a new input box (caption and the
// text right of the box), a new drop-down (caption and its choices, one a line) and the change of
// an item (caption, position, hidden caption).
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TManu_LabelEdit_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_LabelEdit_DocuFrm(QWidget *parent = nullptr);
    QLineEdit *CaptionEdt = nullptr; // "标题"
    QLineEdit *TrailEdt = nullptr;   // "结束"
    QPushButton *OkBtn = nullptr;    // "确定"
};

class TManu_Combox_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_Combox_DocuFrm(QWidget *parent = nullptr);
    QLineEdit *CaptionEdt = nullptr;    // "标题"
    QPlainTextEdit *ContentMemo = nullptr; // "内容"
    QPushButton *OkBtn = nullptr;       // "确定"
};

class TManu_TechContentModify_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_TechContentModify_DocuFrm(QWidget *parent = nullptr);
    QLineEdit *IdEdt = nullptr;   // "编码:", read-only
    QLineEdit *NameEdt = nullptr; // "名称:"
    QLineEdit *PosEdt = nullptr;  // "排列位置:", digits only
    QCheckBox *HideChk = nullptr; // "隐藏标题"
    QPushButton *OkBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void onFormShow() override;

private:
    void okClick();
};
