// The description list of a stereo filter made of two mono filters: a range of the mono entries is
// doubled into a left copy named "... (L)" and a right copy named "... (R)"; the rest stays shared.
#pragma once

#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

template <class CInfo, class IConstInfo, class VectorInterface = Containers::IVector<IConstInfo>>
class TMonoToStereoInfo : public CoreUtilities::TDynamicCollection<CInfo, IConstInfo, VectorInterface>
{
public:
	// first .. last are the doubled mono entries; last -1 (or past the end) means the last entry.
	// Built once: later changes of the mono list are not followed.
	TMonoToStereoInfo(const Containers::IConstVector<IConstInfo>& mono, int first, int last)
	{
		const int count = mono.GetCount();
		ResolveRange(count, first, last, m_First, m_Last);
		const int doubled = m_Last - m_First + 1;
		this->SetSize(count + doubled, true);
		int target = 0;
		for (int k = 0; k < m_First; ++k)
			(*this)[target++] = mono.GetAt(k);
		for (int k = m_First; k <= m_Last; ++k)
			CopyNamed((*this)[target++], mono.GetAt(k), " (L)");
		for (int k = m_First; k <= m_Last; ++k)
			CopyNamed((*this)[target++], mono.GetAt(k), " (R)");
		for (int k = m_Last + 1; k < count; ++k)
			(*this)[target++] = mono.GetAt(k);
	}

	TMonoToStereoInfo(const TMonoToStereoInfo&) = default;
	~TMonoToStereoInfo() override = default;

	int GetFirst() const { return m_First; }
	int GetLast() const { return m_Last; }

	// The doubled range of a mono list of count entries, kept inside the list: first in 0 .. count
	// and last in first - 1 .. count - 1 (first - 1: nothing is doubled).
	static void ResolveRange(int count, int first, int last, int& resolvedFirst, int& resolvedLast)
	{
		resolvedFirst = first < 0 ? 0 : (first > count ? count : first);
		resolvedLast = last < 0 || last >= count ? count - 1 : last;
		if (resolvedLast < resolvedFirst - 1)
			resolvedLast = resolvedFirst - 1;
	}

private:
	static void CopyNamed(CInfo& entry, const IConstInfo& source, const char* suffix)
	{
		entry = source;
		Core::CCharString name(source.GetName() != nullptr ? source.GetName() : "");
		name.Append(suffix);
		entry.SetName(name);
	}

	int m_First = 0;
	int m_Last = -1;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
