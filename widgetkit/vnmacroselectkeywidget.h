#pragma once
// Macro key selector: the recorded macros as a grid of checkable buttons, then four play styles.
// Choosing a play style emits the binding as a KEY_INFO: type 80 with the play mode, or type 81
// with a repeat count.

#include "common/corvane_types.h"

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QGridLayout;

namespace Ui {
class VnMacroSelectKeyWidgetClass;
}

class VnMacroSelectKeyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnMacroSelectKeyWidget(QWidget* parent = nullptr);
    ~VnMacroSelectKeyWidget() override;

    void setMacroMode(QList<QString> n_listMacroNames);
    void reset();

    // The keyboard keeps the repeat count of a macro key in one byte.
    static constexpr int kMaxRepeatCount = 255;
    static constexpr int kMaxMacroButtons = 200;

signals:
    void sgnKeyInfo(KEY_INFO n_nKeyInfo);

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private slots:
    void onMacroModeButtonClicked(int id);
    void onMacroPlayButtonClicked(int id);
    void onMacroNumberTimeChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateGridHeight();
    int visibleAreaHeight(int contentWidth) const;
    static void uncheckGroup(QButtonGroup* group);

    Ui::VnMacroSelectKeyWidgetClass* ui;
    QGridLayout* m_pGridLayout = nullptr;
    QButtonGroup* m_pMacroGroup = nullptr;
    QButtonGroup* m_pPlayGroup = nullptr;
    KEY_INFO m_keyInfo;
    int m_nRepeatCount = 1;
    bool m_bMacroChosen = false;
};
