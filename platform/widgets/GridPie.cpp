/*
 * Swaps a grid for a pie of its rows and back by a check box. The constructor ties the box's
 * toggled signal to showChart, which fills the pie before showing it and flips the grid and the
 * widgets registered with hideWithGrid the opposite way. Rows read while the pie is showing reach
 * it only through another call of fill().
 */
#include "platform/widgets/GridPie.h"

#include "platform/data/DataSet.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace widgets {

GridPie::GridPie(DataGrid* grid, QWidget* boxParent, const QString& chartName, const QString& labelField,
                 const QString& valueField)
    : QObject(grid), grid_(grid), label_(labelField), value_(valueField) {
  box_ = new QCheckBox(QStringLiteral("比例图"), boxParent);
  box_->setObjectName(QStringLiteral("CheckBox1"));
  QWidget* host = grid->parentWidget();
  chart_ = new ChartPanel(host);
  chart_->setObjectName(chartName);
  chart_->setDepth(false);
  chart_->setMarks(true);
  chart_->setSortedSlices(true);
  chart_->hide();
  if (QLayout* l = host ? host->layout() : nullptr) {
    // In a box layout the pie goes right behind the grid with stretch 1; other layouts get it
    // appended. Without a layout it stays a plain child of the host.
    if (auto* box = qobject_cast<QBoxLayout*>(l))
      box->insertWidget(box->indexOf(grid) + 1, chart_, 1);
    else
      l->addWidget(chart_);
  }
  connect(box_, &QCheckBox::toggled, this, [this](bool on) { showChart(on); });
}

bool GridPie::chartShown() const { return box_->isChecked(); }

void GridPie::hideWithGrid(QWidget* w) {
  if (!w)
    return;
  gridOnly_ << w;
}

void GridPie::fill() {
  QList<ChartItem> slices;
  db::DataSet* rows = grid_->dataSet();
  if (rows && rows->isActive()) {
    const int label = rows->fieldIndex(label_);
    const int value = rows->fieldIndex(value_);
    if (label >= 0 && value >= 0) {
      for (int row = 0; row < rows->recordCount(); ++row)
        slices << ChartItem{rows->valueAt(row, label).toString().trimmed(), rows->valueAt(row, value).toDouble()};
    }
  }
  // Reached with an empty list too, when the dataset is closed or a field is missing.
  chart_->showPie(slices);
}

void GridPie::showChart(bool on) {
  if (on)
    fill();
  grid_->setVisible(!on);
  chart_->setVisible(on);
  for (const QPointer<QWidget>& w : gridOnly_)
    if (w)
      w->setVisible(!on);
}

}  // namespace widgets
