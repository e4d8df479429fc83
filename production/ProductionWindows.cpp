/*
 * Ties window names to a kind and a function that makes the window, so windows can be opened by
 * name. Registering builds no window: each lambda creates its window only when it is called. The
 * edition decides how much is registered, with the outsourcing line register, the outsourcing
 * document and the output report with wages entered in both editions and the rest only outside the
 * simple one. Besides the names, one call installs the outsourcing rules and another registers the
 * usage analysis windows.
 */
#include "production/ProductionWindows.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Choice_OutProcessFrm.h"
#include "production/Manu_OutProcessInStorage_DocuUnt.h"
#include "production/Manu_Dispatching_DocuUnt.h"
#include "production/Manu_Dispatching_ListUnt.h"
#include "production/Manu_OutProcessInStorage_ListUnt.h"
#include "production/Manu_OutProcess_ListUnt.h"
#include "production/Manu_ProduceBills_ByOrder_ListUnt.h"
#include "production/Manu_OutProcess_DocuUnt.h"
#include "production/Manu_OutProcess_Rules.h"
#include "production/Manu_QualityReport2_DocuUnt.h"
#include "production/Manu_NoDumpOutputReport_ListUnt.h"
#include "production/Manu_OutputLists_ListUnt.h"
#include "production/Manu_ProduceProgress_ListUnt.h"
#include "production/Manu_Purchase_ListRepUnt.h"
#include "production/Manu_Bill_InsideAgreement_DocuUnt.h"
#include "production/Manu_OutputStatistics_DocuUnt.h"
#include "production/Manu_QualityAccident_DocuUnt.h"
#include "production/Manu_EmployeePerformanceCheck_ListRepUnt.h"
#include "production/Manu_UsingAnalysis_DocuUnt.h"

// The edition is read while this runs, so it must be settled before the call; a later change adds
// or removes no window. The name strings are written apart from the classes, so renaming a class
// leaves its registered name as it was, and code that opens the window by that name keeps working.
void RegisterProductionWindows()
{
    // Outsourcing order: the registers (the simple edition's menu opens its line register), the
    // document and its bookkeeping.
    RegisterWindow(QStringLiteral("TManu_OutProcess_ListDetailFrm"), WindowKind::List,
                   [] { return new TManu_OutProcess_ListDetailFrm; });
    // In the simple edition these two names are not registered here, so a menu or button there
    // must not rely on them.
    if (!IsSimpleEdition()) {
        RegisterWindow(QStringLiteral("TManu_OutProcess_ListFrm"), WindowKind::List, [] { return new TManu_OutProcess_ListFrm; });
        RegisterWindow(QStringLiteral("TManu_OutMachiningProgress_ListDetailFrm"), WindowKind::List,
                       [] { return new TManu_OutMachiningProgress_ListDetailFrm; });
    }
    // Outside both edition tests, because the document and its rules serve the simple edition too.
    // Moving either line into a branch would take it away from that edition.
    RegisterWindow(QStringLiteral("TManu_OutProcess_DocuFrm"), WindowKind::Document, [] { return new TManu_OutProcess_DocuFrm; });
    outprocess::InstallOutProcessRules();
    // Output report with piece wages (full edition menu).
    RegisterWindow(QStringLiteral("TManu_QualityReport2_DocuFrm"), WindowKind::Edit,
                   [] { return new TManu_QualityReport2_DocuFrm; });
    // Everything from here to the end is left out in the simple edition, including the usage
    // analysis call at the bottom. A window meant for both editions has to be registered above
    // this test.
    if (!IsSimpleEdition()) {
        // Outsourcing receipts: their register (the audited and open receipts of this kind), the
        // document and the pull's order picker.
        RegisterWindow(QStringLiteral("TManu_OutProcessInStorage_ListFrm"), WindowKind::List,
                       [] { return new TManu_OutProcessInStorage_ListFrm; });
        RegisterWindow(QStringLiteral("TManu_OutStorage_InStorage_ListDetailFrm"), WindowKind::List,
                       [] { return new TManu_OutStorage_InStorage_ListDetailFrm; });
        RegisterWindow(QStringLiteral("TManu_OutProcessInStorage_DocuFrm"), WindowKind::Document,
                       [] { return new TManu_OutProcessInStorage_DocuFrm; });
        // The one window in this function registered as a picker.
        RegisterWindow(QStringLiteral("TChoice_OutProcessFrm"), WindowKind::Picker, [] { return new TChoice_OutProcessFrm; });
        // Dispatch notes open from the dispatch list.
        RegisterWindow(QStringLiteral("TManu_Dispatching_ListFrm"), WindowKind::List, [] { return new TManu_Dispatching_ListFrm; });
        RegisterWindow(QStringLiteral("TManu_Dispatching_DocuFrm"), WindowKind::Document,
                       [] { return new TManu_Dispatching_DocuFrm; });
        RegisterWindow(QStringLiteral("TManu_ProduceBills_ByOrder_ListFrm"), WindowKind::List,
                       [] { return new TManu_ProduceBills_ByOrder_ListFrm; });
        // Registered as a list although its name starts like the picker's above: the kind comes
        // from the argument, not from the name. The 1 and 2 variants are separate classes, each
        // with its own entry.
        RegisterWindow(QStringLiteral("TChoice_ArrangeWorkListing1Frm"), WindowKind::List,
                       [] { return new TChoice_ArrangeWorkListing1Frm; });
        RegisterWindow(QStringLiteral("TChoice_ArrangeWorkListing2Frm"), WindowKind::List,
                       [] { return new TChoice_ArrangeWorkListing2Frm; });
        // Open output, output rows and production progress.
        RegisterWindow(QStringLiteral("TManu_NoDumpOutputReport_ListFrm"), WindowKind::List,
                       [] { return new TManu_NoDumpOutputReport_ListFrm; });
        // Its name differs from the TManu_OutputStatistics_DocuFrm entry further down only in the
        // ending, yet the two are separate windows of different kinds, this one a report and the
        // other an edit window.
        RegisterWindow(QStringLiteral("TManu_OutputStatistics_ListRepFrm"), WindowKind::Report,
                       [] { return new TManu_OutputStatistics_ListRepFrm; });
        // Made by a function instead of by new on a class of this name, so the string is the only
        // place here where the name appears. The plan detail window below is made the same way.
        RegisterWindow(QStringLiteral("TManu_output_ListDetailFrm"), WindowKind::Edit,
                       [] { return production::OutputDetailForm(); });
        // The spelling of this name is part of the key and matches the class. Correcting it in the
        // string alone would break each caller that asks for the window by the present name.
        RegisterWindow(QStringLiteral("TManu_PoduceProgress_DocuFrm"), WindowKind::Report,
                       [] { return new TManu_PoduceProgress_DocuFrm; });
        RegisterWindow(QStringLiteral("TManu_ProduceProgress_ListRepFrm"), WindowKind::Report,
                       [] { return new TManu_ProduceProgress_ListRepFrm; });
        RegisterWindow(QStringLiteral("TManu_Plan_ListDetailFrm"), WindowKind::Edit,
                       [] { return production::PlanDetailForm(); });
        // The purchase plan is made once and kept, with its lines, ticks and filter.
        RegisterWindow(QStringLiteral("TManu_Purchase_ListRepFrm"), WindowKind::Edit,
                       [] { return new TManu_Purchase_ListRepFrm; });
        // Internal cooperation notes: the list, which makes its own card.
        RegisterWindow(QStringLiteral("TManu_Bill_InsideAgreement_ListFrm"), WindowKind::List,
                       [] { return new TManu_Bill_InsideAgreement_ListFrm; });
        // Quality accident reports and the output statistics.
        RegisterWindow(QStringLiteral("TManu_QualityFaultReport_ListFrm"), WindowKind::List,
                       [] { return new TManu_QualityFaultReport_ListFrm; });
        RegisterWindow(QStringLiteral("TManu_OutputStatistics_DocuFrm"), WindowKind::Edit,
                       [] { return new TManu_OutputStatistics_DocuFrm; });
        RegisterWindow(QStringLiteral("TManu_EmployeePerformanceCheck_ListRepFrm"), WindowKind::Report,
                       [] { return new TManu_EmployeePerformanceCheck_ListRepFrm; });
        // The material usage analysis: its dialog and reports.
        RegisterUsageAnalysisWindows();
    }
}
