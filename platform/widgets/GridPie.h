#pragma once
// A report's grid or its pie ("比例图"): a tick swaps the grid for a pie of one label column and
// one value column of the grid's rows, and hides with the grid what serves only the grid.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QWidget;

namespace widgets {

class ChartPanel;
class DataGrid;

class GridPie : public QObject {
  Q_OBJECT
 public:
  // Makes the check box "比例图" (named CheckBox1, under boxParent, for the caller to place) and
  // the pie (named chartName, flat, marks on, largest slice first), which takes the grid's place
  // in the grid's layout while the box is ticked.
  GridPie(DataGrid* grid, QWidget* boxParent, const QString& chartName, const QString& labelField,
          const QString& valueField);

  QCheckBox* checkBox() const { return box_; }
  ChartPanel* chart() const { return chart_; }
  bool chartShown() const;
  // A widget hidden while the pie shows and shown again with the grid.
  void hideWithGrid(QWidget* w);
  // The slices again from the grid's rows (after the rows were read).
  void fill();

 private:
  void showChart(bool on);

  DataGrid* grid_;
  QCheckBox* box_;
  ChartPanel* chart_;
  QString label_;
  QString value_;
  QList<QPointer<QWidget>> gridOnly_;
};

}  // namespace widgets
