// Switches the calling thread (only) to a named locale for one test, and back when it ends; tests
// use it to show that number texts do not depend on the user's locale.
#pragma once

#include <clocale>
#include <locale.h>

namespace PellixTest
{
class CScopedThreadLocale
{
public:
	explicit CScopedThreadLocale(const char* name)
	    : m_Locale(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0))),
	      m_Previous(static_cast<locale_t>(0))
	{
		if (m_Locale)
			m_Previous = uselocale(m_Locale);
	}

	~CScopedThreadLocale()
	{
		if (m_Locale)
		{
			uselocale(m_Previous);
			freelocale(m_Locale);
		}
	}

	CScopedThreadLocale(const CScopedThreadLocale&) = delete;
	CScopedThreadLocale& operator=(const CScopedThreadLocale&) = delete;

	// False when the machine does not have the locale: the test should skip.
	bool IsActive() const { return m_Locale != static_cast<locale_t>(0); }

private:
	locale_t m_Locale;
	locale_t m_Previous;
};
} // namespace PellixTest
