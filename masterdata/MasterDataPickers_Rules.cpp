/*
 * Holds the table that makes the pickers differ and builds the statements that cannot be fixed
 * text in it. A picker finds its entry by class name through FindPickerConfig and keeps the
 * pointer, then takes its columns, list and new-entry action from there. The customer picker
 * replaces the table's statement with CustomerPickerSql, and pickers with a category tree fill it
 * from PickerCategoriesSql.
 */
#include "masterdata/MasterDataPickers_Rules.h"
#include "core/CustomerFilter.h"

namespace {
// The value bound to :status, which limits the customer list to rows whose fstr7 holds it.
const QString CustomerStatus = QStringLiteral("客户");

// The machine list is the printing presses; the three scheduling columns are carried empty
// until production scheduling fills them, so callers may read them already.
const char *MachineSql = "select fstrMachinNo, fstrMachinName, fstrMachineSortDH,"
                         " cast(null as varchar(20)) as MACHINEDATE,"
                         " cast(null as varchar(20)) as MACHINENextDATE,"
                         " cast(null as varchar(20)) as MACHINEkxsj"
                         " from SaleType where fstrMachineSortDH = :sort order by fstrMachinNo";
} // namespace

// Built at the first call and kept until the program ends, so pointers into it stay valid; the
// list must not be changed.
const QList<PickerConfig> &PickerConfigs()
{
    // Entries are filled by position, so they depend on the member order of PickerConfig and
    // PickerColumn. A column's optional fourth value false hides it while its field stays in the
    // list. The customer entry's statement is a starting value, as customerList makes the picker
    // rebuild it. The machine entry's last member supplies the :sort value that MachineSql
    // expects.
    static const QList<PickerConfig> configs{
        {"TChoice_CustomerFrm", "选择客户", "SELECT * FROM CUSTOMER", "fstrCustomerName",
         {{"ROWNO", "#", 30}, {"fstrCustomerID", "代码", 80}, {"fstrCustomerName", "客户名称", 220},
          {"Customersortname", "组", 100}},
         PickerNewKind::OpenCard, "TBaseData_CustomerCard_DocuFrm", "Customer_3Act", "customersort", true, true, {}},
        {"TChoice_SupplyFrm", "选择供应商", "select * from supply order by fstrSupplyID", "fstrSupplyname",
         {{"ROWNO", "*", 30}, {"fstrSupplyID", "代号", 80}, {"fstrSupplyName", "名称", 220},
          {"fstrSupplyParentName", "组", 100}},
         PickerNewKind::OpenCard, "TBaseData_SupplierCard_DocuFrm", "Base_GysAct", "supplysort", false, true, {}},
        {"TChoice_StaffFrm", "选择职员", "select * from clerkinfo order by fstrClerkID", "fstrclerkname",
         {{"ROWNO", "*", 30}, {"fstrClerkID", "工号", 60}, {"fstrClerkName", "姓名", 120}, {"fstrDepart", "部门", 100},
          {"fstrAddressName", "家庭地址", 120, false}, {"fstrHomePhotoNumber", "电话号码", 100, false}},
         PickerNewKind::MainAction, "Base_clerkAct", "", "", false, true, {}},
        {"TChoice_DepartmentFrm", "选择部门", "select * from department order by DeptCode", "DeptName",
         {{"DeptCode", "部门代码", 80}, {"DeptName", "部门名称", 160}, {"DeptDirector", "负责人", 80, false},
          {"DeptMemo", "备注", 120, false}},
         PickerNewKind::Hidden, "", "", "", false, false, {}},
        {"TChoice_SelWarehousFrm", "选择仓库", "select * from Warehouse order by WhCode", "WhName",
         {{"ROWNO", "*", 30}, {"WhCode", "仓库编号", 80}, {"WhName", "仓库名称", 160}, {"WhDirector", "负责人", 80, false},
          {"WhMemo", "备注", 120, false}},
         PickerNewKind::Hidden, "", "", "", false, true, {}},
        {"TChoice_SelMarketerFrm", "选择销售人员", "select * from Sale_SaleMan order by fstrManCode", "fstrManName",
         {{"ROWNO", "#", 30}, {"fstrManCode", "代码", 80}, {"fstrManName", "销售人员名称", 160}},
         PickerNewKind::MainAction, "Base_SalemanAct", "", "", false, false, {}},
        {"TChoice_SelMachineFrm", "选择机器", MachineSql, "fstrMachinName",
         {{"ROWNO", "#", 30}, {"fstrMachinName", "名称", 180}, {"MACHINEDATE", "完工时间", 100, false},
          {"MACHINENextDATE", "下次任务", 100, false}, {"MACHINEkxsj", "空闲时间(分钟)", 100, false}},
         PickerNewKind::Hidden, "", "", "", false, false, {{QStringLiteral("sort"), QStringLiteral("印刷设备")}}},
        {"TChoice_DriverFrm", "选择驾驶员", "select * from Driver order by Drivers", "DriverName",
         {{"ROWNO", "*", 30}, {"DriverName", "驾驶员", 100}, {"DriverCount", "车牌号", 100}, {"fstr1", "电话号码", 120}},
         PickerNewKind::Hidden, "", "", "", false, false, {}},
    };
    return configs;
}

const PickerConfig *FindPickerConfig(const QString &className)
{
    // The comparison is exact, including case, and the first match wins.
    for (const PickerConfig &s : PickerConfigs()) {
        if (className == QLatin1String(s.className))
            return &s;
    }
    return nullptr;
}

// Returns the statement and adds its values to params, so both must be handed to the dataset
// together. The join on the category drops customers whose fstrCustomerParentID matches no
// CustomerSortId, and it also supplies the Customersortname column shown in the picker. The
// visibility condition is inserted between the where clause and the order by, so its text must
// continue the where clause or be empty.
QString CustomerPickerSql(QVariantMap &params)
{
    params.insert(QStringLiteral("status"), CustomerStatus);
    return QStringLiteral("SELECT CUSTOMER.*, Customersortname FROM CUSTOMER, customersort"
                          " where fstrCustomerParentID = CustomerSortId AND fstr7 = :status")
         + CustomerFilterCondition(QStringLiteral("CUSTOMER.fstrCustomerID"), params)
         + QStringLiteral(" order by CUSTOMER.fstrCustomerID");
}

// The caller reads the columns by position, so the id must stay first and the name second. The
// order of the rows is the order of the nodes in the tree.
QString PickerCategoriesSql(bool customers)
{
    return customers ? QStringLiteral("SELECT CustomerSortID, CustomerSortName FROM customersort order by CustomerSortID")
                     : QStringLiteral("SELECT SupplySortID, SupplySortName FROM supplysort order by SupplySortID");
}
