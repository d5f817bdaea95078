#pragma once
// Mod-tap form of the advanced-keys page: a key for hold and a key for tap.

#include <QWidget>

namespace Ui {
class VnMTWidgetClass;
}

class VnMTWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnMTWidget(QWidget* parent = nullptr);
    ~VnMTWidget() override;

public slots:
    void onUiLanguageChange();

private:
    Ui::VnMTWidgetClass* ui;
};
