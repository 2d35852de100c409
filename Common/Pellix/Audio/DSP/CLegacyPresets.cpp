/*
 * Deep-copies built-in presets. Each CLegacyPreset copies its values and owns heap copies of its
 * name and description. CLegacyPresets holds an array of heap-allocated copies and counts those of
 * type 0 as value presets. When an allocation throws partway, both constructors release what they
 * had already allocated.
 */
#include "Pellix/Audio/DSP/CLegacyPresets.h"

#include <cstring>

namespace Pellix
{
namespace Audio
{
namespace DSP
{

namespace
{

char* CopyText(const char* text)
{
	if (text == nullptr)
		return nullptr;
	const size_t length = std::strlen(text);
	char* copy = new char[length + 1];
	// The length + 1 bytes include the terminator.
	std::memcpy(copy, text, length + 1);
	return copy;
}

} // namespace

CLegacyPreset::CLegacyPreset(int type, const Containers::IConstValueVector<float>& values, const char* name,
                             const char* description)
    : m_Type(type), m_Values(values), m_Name(CopyText(name)), m_Description(nullptr)
{
	try
	{
		// A throwing constructor runs no destructor, so the name is freed by hand.
		m_Description = CopyText(description);
	}
	catch (...)
	{
		delete[] m_Name;
		throw;
	}
}

CLegacyPreset::CLegacyPreset(const CLegacyPreset& other)
    : CLegacyPreset(other.m_Type, other.m_Values, other.m_Name, other.m_Description)
{
}

CLegacyPreset::~CLegacyPreset()
{
	delete[] m_Name;
	delete[] m_Description;
}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets)
    : m_Presets(nullptr), m_Count(0), m_ValuePresetsCount(0)
{
	if (presets == nullptr || count <= 0)
		return;
	m_Presets = new CLegacyPreset*[count]();
	try
	{
		// m_Count counts only completed copies, so Release after a throw deletes exactly those.
		for (; m_Count < count; ++m_Count)
			m_Presets[m_Count] = new CLegacyPreset(presets[m_Count]);
	}
	catch (...)
	{
		Release();
		throw;
	}
	m_ValuePresetsCount = m_Count;
	// Example: five presets, two of nonzero type, give 3 value presets.
	for (int i = 0; i < m_Count; ++i)
		if (m_Presets[i]->GetType() != 0)
			--m_ValuePresetsCount;
}

CLegacyPresets::~CLegacyPresets()
{
	Release();
}

void CLegacyPresets::Release()
{
	for (int i = 0; i < m_Count; ++i)
		delete m_Presets[i];
	delete[] m_Presets;
	m_Presets = nullptr;
	m_Count = 0;
	m_ValuePresetsCount = 0;
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
