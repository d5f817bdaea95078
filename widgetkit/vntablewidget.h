#pragma once
// One-column list of names (macros, profiles) with a small menu button beside the selected row.
// The pages keep the data behind the rows; the list reports selection changes and menu clicks.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTableWidgetItem>
#include <QVector>
#include <QWidget>

class QTableWidget;


namespace Ui {
class VnTableWidgetClass;
}

// The delete path reads a row's item from a button's dynamic property "item".
Q_DECLARE_METATYPE(QTableWidgetItem*)

class VnTableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnTableWidget(QWidget* parent = nullptr);
    ~VnTableWidget() override;

    void InitTable(const QStringList& headers, const QList<int>& widths);
    void AddRow(const QString& name, int row);
    void RemoveRow(int row);
    void ClearTable();
    int RowCount();
    int CurrentRow();
    void SelectRowIndex(int row);
    void SelectRowBottom();
    void UpdateSelectedItem(int row, const QString& name);
    void UpdateTableItemName(const QVector<QString>& names);
    QString getTableItemName(int row);
    QTableWidget* GetTableWidget() const;
    void UpdateTable(const QList<QString>& names, int columnCount, bool, bool);

signals:
    void sgnTableMenuItem(int nSelectedItemIndex);
    void sgnDeleteTableSelectedItem(int nSelectedItemIndex);
    void sgnTableSelectedItem();

public slots:
    void OnClickMenuBtn();
    void OnClickDeleteBtn();
    void OnTableWidgetItemSelect();
    void onUiWindowsColorChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* createMenuButton();

    Ui::VnTableWidgetClass* ui;
    bool m_bRemoving = false;
};
