#pragma once
// The main window's rights actions of the job ticket for a test: every one granted unless named
// in denied, the main window set while it lives.
#include "core/MainWindowService.h"
#include <QAction>
#include <QStringList>
#include <QWidget>

struct TicketRights
{
    QWidget main;
    explicit TicketRights(const QStringList &denied = {})
    {
        for (const char *a : {"Manu_Printing_DocuFrm_EditAct", "Manu_Printing_DocuFrm_DelAct", "Manu_Printing_DocuFrm_AddAct",
                              "Manu_Printing_DocuFrm_CheckAct", "Manu_Printing_DocuFrm_PrintAct",
                              "Manu_Printing_DocuFrm_ManagerCheckAct", "Base_ReportDesignAct"}) {
            auto *act = new QAction(&main);
            act->setObjectName(QLatin1String(a));
            act->setEnabled(!denied.contains(QLatin1String(a)));
        }
        SetMainWindow(&main);
    }
    ~TicketRights() { SetMainWindow(nullptr); }
};
