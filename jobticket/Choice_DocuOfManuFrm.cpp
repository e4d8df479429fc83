/*
 * Sets up a picker over undelivered job-ticket lines by describing it as data and leaving the work
 * to the shared document picker. The description names the columns, the searches and two radios,
 * and the constructor then fetches the widgets the base made from it by those same names. A caller
 * sets CustomerId before showing, and onFormShow turns it into a bound parameter.
 */
#include "jobticket/Choice_DocuOfManuFrm.h"
#include "jobticket/Manu_TicketList_Rules.h"
#include <QRadioButton>

namespace {
DocumentPickerMember ticketRowsMember()
{
    DocumentPickerMember m{"Choice_DocuOfManuFrm", "工单", QSize(860, 480), "SelQry",
                           {{"GZD", "工单号", 110},
                            {"fstrManualID", "手工单号", 80},
                            {"fstrCustomerName", "客户名称", 130},
                            {"fstrProductName", "印件名称", 140},
                            {"fstrProductStyle", "规格", 80},
                            {"fdblProductQuantity", "生产数", 60},
                            {"Fdbl1", "入库数", 60},
                            {"Fdbl3", "送货数", 60},
                            {"fstrproductUnit", "单位", 40},
                            {"fstrYWD", "订单号", 100},
                            {"fdatMakeDate", "制单日期", 90}},
                           "GZD", "工单号", ticketlist::UndeliveredTicketsSql(true)};
    m.searches = {{"CustomerEdt", "客户", "fstrCustomerName"}, {"ManualEdt", "手工单号", "fstrManualID"}};
    // The first radio carries the same statement as the opening list, so the tick at show agrees
    // with the rows listed.
    m.radios = {{.name = "OwnRb", .caption = "本客户工单", .sql = ticketlist::UndeliveredTicketsSql(true), .checkedAtShow = true},
                {.name = "AllRb", .caption = "所有单据", .sql = ticketlist::UndeliveredTicketsSql(false)}};
    return m;
}
} // namespace

TChoice_DocuOfManuFrm::TChoice_DocuOfManuFrm(QWidget *parent) : TChoice_DocumentFrm(ticketRowsMember(), parent)
{
    SelQry = BillQry;
    CustomerEdt = SearchEdit(QStringLiteral("CustomerEdt"));
    ManualEdt = SearchEdit(QStringLiteral("ManualEdt"));
    OwnRb = Radio(QStringLiteral("OwnRb"));
    AllRb = Radio(QStringLiteral("AllRb"));
}

void TChoice_DocuOfManuFrm::onFormShow()
{
    // The base runs first and the customer is added afterwards; an empty CustomerId leaves
    // PickerParams as they are.
    TChoice_DocumentFrm::onFormShow();
    // "本客户工单" lists the caller's customer.
    if (!CustomerId.isEmpty())
        PickerParams.insert(QStringLiteral("customer"), CustomerId);
}

void TChoice_DocuOfManuFrm::ListTickets(bool ownCustomer)
{
    ListByRadio(ownCustomer ? QStringLiteral("OwnRb") : QStringLiteral("AllRb"));
}

QVariantList TChoice_DocuOfManuFrm::TickedRowList() const
{
    // Each row map is wrapped in a QVariant, in TickedRows order; no ticks give an empty list.
    QVariantList out;
    for (const QVariantMap &row : TickedRows())
        out << row;
    return out;
}
