#include "jobticket/JobTicketWindows.h"
#include "core/WindowRegistry.h"
#include "jobticket/Choice_DocuOfManuFrm.h"
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "jobticket/Manu_Bill_PrintingTechnique_ListUnt.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_SamplePicture1.h"
#include "jobticket/Manu_TicketParts_Rules.h"
#include "jobticket/Manu_WorkBillsView.h"
#include "core/LoginContext.h"
#include "core/costing/PriceListLoader.h"
#include "sales/Market_Order_Rules.h"

void RegisterJobTicketWindows()
{
    // Parts copied from an order (its push to a ticket, the ticket's copy-from) are worked out for
    // the quantity the ticket makes, as the part panel does when that quantity is typed. Set with
    // the module, not with a ticket window: a push needs no ticket window made before it.
    sales::SetTicketPartRework([](db::Connection &con, const QString &ticket, int afterPart, double quantity) {
        jobticket::ReworkPartsForQuantity(con, ticket, afterPart, quantity, costing::LoadSpoilageSettings(con),
                                          Option(QStringLiteral("YbszCbm6")).trimmed() != QLatin1String("-1"),
                                          AdhesiveMaterialUnit == QLatin1String("mm"));
    });
    RegisterWindow(QStringLiteral("TManu_Bill_PrintingTechnique_ListFrm"), WindowKind::List,
                   [] { return new TManu_Bill_PrintingTechnique_ListFrm; });
    RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document,
                   [] { return new TManu_Printing_DocuFrm; });
    RegisterWindow(QStringLiteral("TManu_SamplePicture2Frm"), WindowKind::Edit,
                   [] { return new TManu_SamplePicture2Frm; });
    RegisterWindow(QStringLiteral("TManu_WorkBillsViewFrm"), WindowKind::Edit,
                   [] { return new TManu_WorkBillsViewFrm; });
    RegisterWindow(QStringLiteral("TManu_SamplePicture1Frm"), WindowKind::Edit,
                   [] { return new TManu_SamplePicture1Frm; });
    RegisterWindow(QStringLiteral("TChoice_WorkingBillsFrm"), WindowKind::Picker, [] { return WorkingBillsForm(); });
    RegisterWindow(QStringLiteral("TChoice_DocuOfManuFrm"), WindowKind::Picker, [] { return new TChoice_DocuOfManuFrm; });
}
