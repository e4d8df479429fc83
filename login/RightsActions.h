#pragma once
// The rights actions of both editions' catalogues (the main windows' ActionList2).
#include <QList>
#include <QString>

struct RightsActionDef
{
    QString name;     // e.g. Market_Order_DocuFrm_AddAct
    QString caption;  // e.g. 增加
    QString category; // group code, a blank and the document's name, e.g. "A2 销售订单"
    // The document window an add action opens in insert state (full edition), else empty.
    QString documentClass;
};

// The rights actions in catalogue order: 129 in the full edition; the simple edition's catalogue
// holds nine more that no window reads (and none of its actions opens a window).
QList<RightsActionDef> RightsActionDefinitions(bool simpleEdition = false);
