#include "ui/common/accessible_children.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace tagsmith::ui {

namespace {

class CheckedAccessibleWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessibleWidget::child(index);
    }
};

// Qt asks the factories installed last first, class by class from the most derived one up.
// Widgets with an interface of their own (buttons, labels, fields, lists, tables) get it at
// their own class; plain containers reach "QWidget", where this one answers. A scroll area
// counts only the scroll bars on screen, so its count drops whenever its content gets
// shorter: it is answered here too, as the plain container it is to a reader (its viewport
// and both scroll bars, shown or not).
QAccessibleInterface* checkedWidgetInterface(const QString& className, QObject* object)
{
    static const QLatin1String kClasses[] = {QLatin1String("QWidget"), QLatin1String("QScrollArea"),
                                             QLatin1String("QAbstractScrollArea")};
    if (!object || !object->isWidgetType() ||
        std::find(std::begin(kClasses), std::end(kClasses), className) == std::end(kClasses))
        return nullptr;
    return new CheckedAccessibleWidget(static_cast<QWidget*>(object));
}

} // namespace

void guardAccessibleChildren()
{
    static const bool installed = [] {
        QAccessible::installFactory(&checkedWidgetInterface);
        return true;
    }();
    (void)installed;
}

} // namespace tagsmith::ui
