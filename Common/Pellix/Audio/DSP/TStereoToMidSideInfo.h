// Copies of a stereo filter's descriptions under mid/side names: the first "(L)" of a name becomes
// the mid text, or else the first "(R)" the side text. Only the names change.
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
class TStereoToMidSideInfo : public CoreUtilities::TDynamicCollection<CInfo, IConstInfo, VectorInterface>
{
public:
	// Built once: later changes of the source are not followed.
	TStereoToMidSideInfo(const Containers::IConstVector<IConstInfo>& source, const char* midText,
	                     const char* sideText)
	    : m_MidText(midText), m_SideText(sideText)
	{
		const int count = source.GetCount();
		this->SetSize(count, true);
		Core::CCharString name;
		for (int i = 0; i < count; ++i)
		{
			CInfo& entry = (*this)[i];
			entry = source.GetAt(i);
			if (entry.GetName() == nullptr)
				continue;
			Relabel(entry.GetName(), name);
			entry.SetName(name);
		}
	}

	TStereoToMidSideInfo(const TStereoToMidSideInfo&) = delete;
	TStereoToMidSideInfo& operator=(const TStereoToMidSideInfo&) = delete;
	~TStereoToMidSideInfo() override = default;

	const char* GetMidText() const { return m_MidText; }
	const char* GetSideText() const { return m_SideText; }

private:
	// One replacement per name at most: "(L)" wins over "(R)" wherever each stands.
	void Relabel(const char* source, Core::CCharString& name) const
	{
		name = source;
		const char* replacement = m_MidText;
		int32_t at = name.Find("(L)");
		if (at < 0)
		{
			replacement = m_SideText;
			at = name.Find("(R)");
		}
		if (at < 0)
			return;
		Core::CCharString relabelled;
		relabelled.Append(source, at);
		relabelled.Append(replacement);
		relabelled.Append(source + at + 3);
		name = relabelled;
	}

	Core::CCharString m_MidText;
	Core::CCharString m_SideText;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
