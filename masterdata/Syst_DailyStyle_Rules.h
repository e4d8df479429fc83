#pragma once
// Common sizes (Base_Style): the checks before a size is posted, which fields each type of size
// shows, the drop-down statements of the size card and the one size dataset of the program.
#include <QString>

namespace db {
class Connection;
class DataSet;
class Query;
}

namespace dailystyle {

// The first failed check of the size about to be posted; empty when it may be posted.
QString CheckMessage(db::Connection &con, db::DataSet &ds);
// Installs the check (message shown, post aborted) on a size dataset.
void InstallStyleRules(db::DataSet &ds);

struct Layout
{
    bool keepCaptions = false; // an unknown type leaves the width and length captions as they are
    QString widthCaption;
    QString lengthCaption;
    bool pieces = false;       // 拼版数
    bool cutting = false;      // 开料宽幅, 开料长度
    bool sheets = false;       // K数
    bool press = false;        // 上机宽度, 上机长度
};
Layout LayoutFor(const QString &type);

QString TypeItems();            // "销售,生产,采购"
QString CategorySql();          // the product categories
QString PurchasedSizesSql();    // name, width, length of the "采购" sizes
QString ProductionSizesSql();   // name, width, length, K数, cutting width and length of the "生产" sizes

// The one size dataset ("select * from Base_Style") with its rules, shared by the common-sizes
// list, the size card and the pickers' new button.
db::Query *StyleDataSet();
void ReleaseStyleDataSet();

} // namespace dailystyle
