// Splitting a parameter text the way a command line is split.
#include "platform/Launcher.h"

#include <QProcess>

namespace platform {

QStringList SplitParameterText(const QString& parameterText) {
    return QProcess::splitCommand(parameterText);
}

QString QuotedParameter(const QString& path) {
    QString quoted = path;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace platform
