#pragma once
// The modal box in which the user types a new name for a macro or a profile. It checks only that
// the name is not empty (the field takes at most 10 characters); whether the name is taken is
// for the window that opened it, which then calls isSakeName.

#include "mywindow.h"

#include <QString>

namespace Ui {
class VnEditNameWidgetClass;
}

enum EditViewType : int {
    EDIT_VIEW_DEFAULT = 1,
    EDIT_VIEW_RENAME = 2,
};

class VnEditNameWidget : public MyWindow
{
    Q_OBJECT

public:
    explicit VnEditNameWidget(QWidget* parent = nullptr);
    ~VnEditNameWidget() override;

    static constexpr int kMaxNameLength = 10;

    void setEditViewType(EditViewType type);
    void setEditName(QString name);
    void isSakeName();

signals:
    void sgnEditName(QString n_sName);

public slots:
    void OnCancleBtnClicked();
    void OnOkBtnClicked();
    void OnRenameTextChanged(QString n_sText);

protected:
    // The box is modal: Enter accepts the name (or cancels from a focused Cancel button) and
    // Escape cancels, so the keyboard alone can leave it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::VnEditNameWidgetClass* ui;
    EditViewType m_eViewType = EDIT_VIEW_DEFAULT;
};
