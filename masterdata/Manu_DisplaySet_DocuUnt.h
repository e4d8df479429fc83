#pragma once
// The spoilage settings dialog ("放张设置"): the one row of Base_FzSet on two pages, web
// printing ("轮转印刷") and offset printing ("胶印"), each setting with a quotation box above a
// production box. The full edition also keeps the method chosen in each page's group; the
// simple edition has the quotation boxes of the web page and one formula line for offset work.
#include "core/FormatAllBillEdtFrm.h"

class QAbstractButton;
class QFrame;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TDataSource;
namespace db {
class Query;
}

class TManu_DisplaySet_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_DisplaySet_DocuFrm(QWidget *parent = nullptr);

    db::Query *FzSetQry = nullptr;
    TDataSource *FzSetDbs = nullptr;
    QToolButton *TabHeader1 = nullptr; // 轮转印刷
    QToolButton *TabHeader2 = nullptr; // 胶印
    QStackedWidget *PageControl1 = nullptr;
    QRadioButton *WebLengthBtn = nullptr; // 总长度*伸放系数 (fbitnYb1)
    QRadioButton *WebFixedBtn = nullptr;  // 固定伸放 (fbitnYb2)
    QRadioButton *FormsBtn = nullptr;     // 正/反版放张 (fbitYb1)
    QRadioButton *FixedBtn = nullptr;     // 固定放张 (fbitYb2)
    QFrame *bottomPnl = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void showPage(int index);
    void Save();

protected:
    void onFormShow() override;

private:
    QWidget *buildWebPage(bool simple);
    QWidget *buildOffsetPage(bool simple);
    QWidget *boxPair(QWidget *parent, const char *quoteField, const char *productionField);
    QWidget *numberBox(QWidget *parent, const char *field);
    QRadioButton *methodButton(QWidget *parent, const QString &text, const char *name);
    void pairButtons(QRadioButton *a, QRadioButton *b);
    void ensureEditing();
    void updateButtons();
    void dropAndClose();
    bool m_simple = false;
};
