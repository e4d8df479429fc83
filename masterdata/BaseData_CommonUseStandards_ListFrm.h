#pragma once
// The common sizes list ("常用规格"): every row of Base_Style, opened by the main window's
// common sizes action. Its card is the common-size editor, used when the program has it.
#include "core/BaseDataListFrm.h"

namespace db {
class Query;
}

class TBaseData_CommonUseStandards_ListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TBaseData_CommonUseStandards_ListFrm(QWidget *parent = nullptr);
    db::Query *StyleQry = nullptr;
};
