#include "StandIn/CoreGraphics/CGCallRecorder.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace StandIn
{
namespace CoreGraphics
{

void CCGCallRecorder::Begin(const char* name)
{
	if (!m_Text.empty())
		m_Text += '\n';
	m_Text += name;
}

namespace
{
locale_t GetCLocale()
{
	// Made once for the process; the process locale is never touched.
	static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
	return s_Locale;
}
} // namespace

void CCGCallRecorder::AddNumber(double value)
{
	char buffer[40];
	// Logs read the same under any process locale.
	const locale_t previous = uselocale(GetCLocale());
	std::snprintf(buffer, sizeof buffer, " %.9g", value);
	uselocale(previous);
	m_Text += buffer;
}

void CCGCallRecorder::Add(const char* name, std::initializer_list<double> numbers)
{
	Begin(name);
	for (double value : numbers)
		AddNumber(value);
}

void CCGCallRecorder::AddPoints(const char* name, const CGDPoint* points, size_t count)
{
	Begin(name);
	for (size_t i = 0; i < count; ++i)
	{
		AddNumber(points[i].x);
		AddNumber(points[i].y);
	}
}

std::string CCGCallRecorder::Take()
{
	std::string text;
	text.swap(m_Text);
	return text;
}

} // namespace CoreGraphics
} // namespace StandIn
