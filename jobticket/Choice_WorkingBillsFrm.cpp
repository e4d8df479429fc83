/*
 * Sets up the picker for a single job ticket and keeps one shared instance of it. The list,
 * searches and radios are described as data for the base picker, which makes the widgets that the
 * constructor looks up by name. Setting AllTickets swaps the list's statement ahead of a showing,
 * and done() swaps it back, because the same window serves the next caller too.
 */
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "core/LoginContext.h"
#include "jobticket/Manu_TicketList_Rules.h"
#include <QLineEdit>
#include <QPointer>

namespace {
// Turns null by itself when the window is destroyed, so WorkingBillsForm then makes a new one
// instead of returning a dead pointer.
QPointer<TChoice_WorkingBillsFrm> g_picker;

DocumentPickerMember ticketMember()
{
    // The list's first column is its record-number column (the list style narrows it to the
    // indicator), so the ticket number comes second, wide enough for a whole number.
    DocumentPickerMember m{"Choice_WorkingBillsFrm", "工单", QSize(760, 460), "SelQry",
                           {{"ROWNO", "#", 30},
                            {"GZD", "工单号", 120},
                            {"fstrManualID", "手工单号", 80},
                            {"fstrCustomerName", "客户名称", 140},
                            {"fstrProductName", "印件名称", 140},
                            {"fstrProductStyle", "规格", 80},
                            {.field = "fdblProductQuantity", .title = "生产数", .width = 80, .unitField = "fstrproductUnit"},
                            {"fdatMakeDate", "制单日期", 90}},
                           "GZD", "工单号", ticketlist::TicketsOfKindSql(true)};
    m.ticks = DocumentPickerMember::Ticks::Single;
    m.billsParams = {{QStringLiteral("kind"), QStringLiteral("工单")}};
    m.searches = {{"CustomerEdt", "客户", "fstrCustomerName"},
                  {"ProductEdt", "印件名称", "fstrProductName"},
                  {"ManualEdt", "手工单号", "fstrManualID"}};
    // The three radios share this statement and differ only in the value bound to "kind".
    const QString ofKind = ticketlist::TicketsOfKindSql(false);
    m.radios = {{"GdRb", "工单", ofKind, {{QStringLiteral("kind"), QStringLiteral("工单")}}},
                {"DyRb", "打样", ofKind, {{QStringLiteral("kind"), QStringLiteral("打样")}}},
                {"BdRb", "补单", ofKind, {{QStringLiteral("kind"), QStringLiteral("补单")}}}};
    m.selectedCellColor = ReadOnlyColumnColor;
    return m;
}
} // namespace

TChoice_WorkingBillsFrm *WorkingBillsForm()
{
    if (!g_picker)
        g_picker = new TChoice_WorkingBillsFrm;
    return g_picker;
}

TChoice_WorkingBillsFrm::TChoice_WorkingBillsFrm(QWidget *parent) : TChoice_DocumentFrm(ticketMember(), parent)
{
    SelQry = BillQry;
    CustomerEdt = SearchEdit(QStringLiteral("CustomerEdt"));
    ProductEdt = SearchEdit(QStringLiteral("ProductEdt"));
    ManualEdt = SearchEdit(QStringLiteral("ManualEdt"));
    GdRb = Radio(QStringLiteral("GdRb"));
    DyRb = Radio(QStringLiteral("DyRb"));
    BdRb = Radio(QStringLiteral("BdRb"));
}

void TChoice_WorkingBillsFrm::setAllTickets(bool all)
{
    m_allTickets = all;
    // Both statements need "kind" bound, so the description's parameters go with either; false
    // restores the opening statement.
    SetBills(all ? ticketlist::TicketsOfKindSql(false) : description().billsSql, description().billsParams);
}

void TChoice_WorkingBillsFrm::done(int result)
{
    // The reset follows the base's closing work and runs for every result, cancel included, so the
    // wider list doesn't leak into the next pick.
    TChoice_DocumentFrm::done(result);
    if (m_allTickets)
        setAllTickets(false);
}

void TChoice_WorkingBillsFrm::onFormShow()
{
    TChoice_DocumentFrm::onFormShow();
    // Set at each show, so an empty preset also clears what the last user typed.
    CustomerEdt->setText(PresetCustomerName);
    ProductEdt->setText(PresetProductName);
}
