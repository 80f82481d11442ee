/*
 * Turns an event into a list row, with the event's code deciding how its value becomes a short
 * text. Counts, half steps, scales and caesura targets each have a small formatter, while OSC
 * messages are matched by prefix and effect commands are split further. Rows are compared by all
 * fields, text included, so a change in formatting also changes which rows count as equal.
 */
#include "controllers/lists/EventInfoItem.h"

#include "vell_core/Caesura.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/Sfx.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"

#include <exception>
#include <iostream>

namespace vell::qt {

namespace {

const QString kSfxPrefix = QStringLiteral("/vell/sfx/");

QString CountText(int count)
{
    // Zero stands for endless and shows the infinity sign; 4 gives "4x".
    return count == 0 ? QStringLiteral("\u221E") : QString::number(count) + QLatin1Char('x');
}

QString TransposeText(int halfSteps)
{
    // QString::number writes only the minus sign, so the plus is added here: 3 gives "+3", 0 gives
    // "+0" and -2 gives "-2".
    return halfSteps >= 0 ? QLatin1Char('+') + QString::number(halfSteps) : QString::number(halfSteps);
}

// Rounded half away from zero, in single precision as the tempo tool shows it.
QString PercentText(float scale)
{
    const float percent = scale * 100.0f;
    // The cast cuts toward zero, so the half is added in the direction of the sign: 125.6 becomes
    // 126.1 and then 126, while -2.5 becomes -3.
    const int rounded = static_cast<int>(percent < 0.0f ? percent - 0.5f : percent + 0.5f);
    return QString::number(rounded) + QLatin1Char('%');
}

QString CaesuraText(uint32_t versionTarget)
{
    switch (versionTarget) {
    case 1:
        return QStringLiteral("T|Y Only");
    case 2:
        return QStringLiteral("P|M Only");
    default:
        return {};
    }
}

QString SfxCommandText(const QString& trimmed)
{
    // The search starts behind the prefix, whose own slashes would otherwise match first.
    const int slash = trimmed.indexOf(QLatin1Char('/'), kSfxPrefix.size());
    if (slash < 0) {
        std::cerr << "Invalid format: Unable to find the ending '/'" << std::endl;
        return trimmed;
    }
    // For "/vell/sfx/rain/play 1" the prefix takes 10 characters and the slash is at 14, so the
    // name is "rain", the command is "play" and the result is the play sign followed by "rain".
    const QString name = trimmed.mid(kSfxPrefix.size(), slash - kSfxPrefix.size());
    QString command = trimmed.mid(slash + 1).section(QLatin1Char(' '), 0, 0);
    // The lower-case copy serves the comparisons only; an unlisted command keeps its spelling
    // apart from the first letter, so "muteAll" becomes "MuteAll".
    const QString lower = command.toLower();
    if (lower == QStringLiteral("play"))
        command = QStringLiteral("\u25B6");
    else if (lower == QStringLiteral("stop"))
        command = QStringLiteral("\u23F9");
    else if (lower == QStringLiteral("fadeto"))
        command = QStringLiteral("Fade");
    else if (!command.isEmpty())
        command[0] = command[0].toUpper();
    return command + QLatin1Char(' ') + name;
}

} // namespace

EventInfoItem MakeEventInfoItem(const cmn::VellEvent& event)
{
    // The text starts empty and stays so for a code without a case below. The end tick is copied
    // even when the event is not paired; hasEnd tells whether it counts.
    EventInfoItem item{event.start(), event.end(), event.code(), QString(), event.IsPairedEvent()};
    switch (event.code()) {
    case CL::Vamp::kCode:
    case CL::Repeat::kCode:
        item.text = CountText(event.int_value());
        break;
    case CL::Transpose::kCode:
        item.text = TransposeText(event.int_value());
        break;
    case CL::TempoScale::kCode:
        item.text = PercentText(event.float_value());
        break;
    case CL::Osc::kCode:
        item.text = OscAddressDisplayText(CL::Osc(event).osc_properties().Message());
        break;
    case CL::Sfx::kCode:
    case CL::Sfx::kAmbientCode:
        item.text = QString::fromStdString(CL::Sfx(event).sfx_properties().name());
        break;
    case CL::Caesura::kCode:
        item.text = CaesuraText(CL::Caesura(event).VersionTarget());
        break;
    default:
        break;
    }
    return item;
}

QString OscAddressDisplayText(const std::string& message)
{
    // Trimming comes first, since leading white space would defeat the prefix tests.
    const QString trimmed = QString::fromStdString(message).trimmed();
    try {
        if (trimmed.startsWith(kSfxPrefix))
            return SfxCommandText(trimmed);
        if (trimmed.startsWith(QStringLiteral("/vell/volume")))
            return QStringLiteral("Volume Change");
        if (trimmed.startsWith(QStringLiteral("/vell/fadeto")))
            return QStringLiteral("Fade To...");
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    }
    // Reached by messages without a known prefix and also after a caught exception, so the list
    // still has something to show.
    return trimmed;
}

} // namespace vell::qt
