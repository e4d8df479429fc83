#include "jobticket/JobTicketWindows.h"
#include "core/WindowRegistry.h"
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "jobticket/Manu_Printing_DocuUnt.h"

void RegisterJobTicketWindows()
{
    RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document,
                   [] { return new TManu_Printing_DocuFrm; });
    RegisterWindow(QStringLiteral("TManu_SamplePicture2Frm"), WindowKind::Edit,
                   [] { return new TManu_SamplePicture2Frm; });
    RegisterWindow(QStringLiteral("TChoice_WorkingBillsFrm"), WindowKind::Picker, [] { return WorkingBillsForm(); });
}
