#pragma once
// What the finished-goods stock count ("成品盘点") and the product scrap ("成品报废") share: one
// line layout of customers' products, the customer and product pickers of a line, and a new
// bill that opens with six blank lines. Full edition.
#include "stores/StoresDocuFrm.h"

namespace widgets {
class GridColumn;
}

class TStora_ProductBill_DocuFrm : public TStora_DocuFrm
{
    Q_OBJECT
public:
    // Line button 客户名称: the customer of the current line.
    void CustomerBtnClick();
    // Line button 印件名称: a product of the line's customer.
    void ProductBtnClick();

protected:
    // count: the count's columns (book stock, difference), else the scrap's (money, reason).
    TStora_ProductBill_DocuFrm(bool count, QWidget *parent = nullptr);

    void onNewBill(db::DataSet &ds) override;
    bool openForChange() override;
    // Puts the current line into edit (appending one when there is none).
    void editDetail();
    void appendBlankLines(int count);
    // A quantity typed into the line's quantity cell, already read as a number (or NULL while
    // the cell is empty).
    virtual void quantityTyped(const QVariant &quantity);

private:
    widgets::GridColumn *addColumn(const QString &field, const QString &title, int width, int tag);
    void lineTyped(int column, const QString &text);
};
