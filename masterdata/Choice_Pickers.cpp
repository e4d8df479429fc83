/*
 * Gives each picker its identity: every constructor passes its own class name and the parent to
 * TChoice_PickerFrm and adds nothing else, so the name string is the one thing that sets these
 * windows apart here. A copied constructor with an unchanged string would present itself to the
 * base as another picker.
 */
#include "masterdata/Choice_Pickers.h"

TChoice_CustomerFrm::TChoice_CustomerFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_CustomerFrm"), parent) {}

TChoice_SupplyFrm::TChoice_SupplyFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_SupplyFrm"), parent) {}

TChoice_StaffFrm::TChoice_StaffFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_StaffFrm"), parent) {}

TChoice_DepartmentFrm::TChoice_DepartmentFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_DepartmentFrm"), parent) {}

TChoice_SelWarehousFrm::TChoice_SelWarehousFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_SelWarehousFrm"), parent) {}

TChoice_SelMarketerFrm::TChoice_SelMarketerFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_SelMarketerFrm"), parent) {}

TChoice_SelMachineFrm::TChoice_SelMachineFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_SelMachineFrm"), parent) {}

TChoice_DriverFrm::TChoice_DriverFrm(QWidget *parent) : TChoice_PickerFrm(QStringLiteral("TChoice_DriverFrm"), parent) {}
