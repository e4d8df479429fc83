/*
 * Declares eight picker windows that add only a constructor to TChoice_PickerFrm, which supplies
 * their behaviour. Q_OBJECT gives each class its own meta-object, so className() and qobject_cast
 * can tell them apart.
 */
#pragma once
// One class per picker, so that each is a window class of its own name in the registry.
#include "masterdata/MasterDataPickers.h"

class TChoice_CustomerFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    // With the default null parent no Qt object owns the window, so whoever creates it must keep
    // and delete it. The same holds for the other pickers below.
    explicit TChoice_CustomerFrm(QWidget *parent = nullptr);
};

class TChoice_SupplyFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    explicit TChoice_SupplyFrm(QWidget *parent = nullptr);
};

class TChoice_StaffFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    explicit TChoice_StaffFrm(QWidget *parent = nullptr);
};

class TChoice_DepartmentFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    explicit TChoice_DepartmentFrm(QWidget *parent = nullptr);
};

class TChoice_SelWarehousFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    explicit TChoice_SelWarehousFrm(QWidget *parent = nullptr);
};

class TChoice_SelMarketerFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    explicit TChoice_SelMarketerFrm(QWidget *parent = nullptr);
};

class TChoice_SelMachineFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    explicit TChoice_SelMachineFrm(QWidget *parent = nullptr);
};

class TChoice_DriverFrm : public TChoice_PickerFrm
{
    Q_OBJECT
public:
    explicit TChoice_DriverFrm(QWidget *parent = nullptr);
};
