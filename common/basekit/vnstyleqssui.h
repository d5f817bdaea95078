#pragma once
// Style sheets by name in the current colour theme. The style folder holds one sub-folder per
// theme ("light", "dark", "pink") with one "<name>.qss" file per style name; the theme comes from
// the product setting "WINDOWSCOLOR". Each file is read at most once per process.

#include "basekit_export.h"

#include <QMap>
#include <QObject>
#include <QString>

class QWidget;

class BASEKIT_EXPORT VnStyleQssUI : public QObject
{
    Q_OBJECT

public:
    explicit VnStyleQssUI(QObject* parent = nullptr);
    ~VnStyleQssUI() override;

    // Replaces the style folder; it is used as given, so it ends with "/".
    static void setQssStyleFolder(QString folder);
    // The current theme's folder: the style folder, the theme and "/".
    static QString getQssFilePath();
    // The style-sheet text of a style name in the current theme; empty for a missing file.
    static QString getQssStyle(QString& name);
    // Applies the style sheet of a style name to the widget (when there is one); false when the
    // style sheet is empty, and the widget then keeps its style sheet.
    static bool loadQssStyle(QWidget* widget, QString name);

private:
    static QString m_sQssStyleFolder;
    static QMap<QString, QString> m_mapStyleQss;
};
