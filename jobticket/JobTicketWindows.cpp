#include "jobticket/JobTicketWindows.h"
#include "core/BillListFrm.h"
#include "core/WindowRegistry.h"
#include "jobticket/Choice_DocuOfManuFrm.h"
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "jobticket/Manu_Printing_DocuUnt.h"

void RegisterJobTicketWindows()
{
    RegisterBillList({QStringLiteral("TManu_Bill_PrintingTechnique_ListFrm"), QStringLiteral("工艺单"),
                      QStringLiteral("TManu_Printing_DocuFrm"), QStringLiteral("GZD"), QStringLiteral("WorkBillMaster"),
                      {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                       {QStringLiteral("fstrPrintName"), QStringLiteral("销售人员")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstrStatus"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document,
                   [] { return new TManu_Printing_DocuFrm; });
    RegisterWindow(QStringLiteral("TManu_SamplePicture2Frm"), WindowKind::Edit,
                   [] { return new TManu_SamplePicture2Frm; });
    RegisterWindow(QStringLiteral("TChoice_WorkingBillsFrm"), WindowKind::Picker, [] { return WorkingBillsForm(); });
    RegisterWindow(QStringLiteral("TChoice_DocuOfManuFrm"), WindowKind::Picker, [] { return new TChoice_DocuOfManuFrm; });
}
