#pragma once
// A pop-up menu whose entries are push buttons (single or in a row) and thin separator labels,
// all styled by the "BaseKitMenu" style sheet.

#include <QList>
#include <QMenu>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

class VnMenu : public QMenu
{
    Q_OBJECT

public:
    explicit VnMenu(QWidget* parent = nullptr);
    explicit VnMenu(const QString& title, QWidget* parent = nullptr);

    QPushButton* addButtonAction(QString text, QString objectName);
    QList<QPushButton*> addButtonAction(QList<QString> texts, QList<QString> objectNames);
    QPushButton* insertButtonAction(int index, QString text, QString objectName);
    QLabel* addLabelSeparator();
    int getWidgetCount();

public slots:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void fitToLayout();

    QString m_sStyleSheet;
    QVBoxLayout* m_pLayout = nullptr;
};
