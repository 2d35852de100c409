#include "Pellix/SkinEngine/CGUISkinData.h"

#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/GUI/OpenGL/I3DObject.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Pellix/Layout/ILayoutCell.h"
#include "Pellix/Layout/ITableLayoutRow.h"
#include "Pellix/SkinEngine/ISkinWidgetOpenList.h"

#include <climits>
#include <utility>

namespace Pellix
{
namespace SkinEngine
{

// One registration of a capture source: a listener on each of its two events, and the gestures the
// source started and has not ended yet.
class CGUISkinData::CSourceEntry
{
public:
	CSourceEntry(CGUISkinData& owner, Core::IConstCapture& source)
	    : m_Source(source), m_Started(owner, *this, true), m_Ended(owner, *this, false)
	{
		m_Source.GetCaptureStartedEvent().AddListener(&m_Started);
		m_Source.GetCaptureEndedEvent().AddListener(&m_Ended);
	}
	CSourceEntry(const CSourceEntry&) = delete;
	CSourceEntry& operator=(const CSourceEntry&) = delete;
	~CSourceEntry() { Unsubscribe(); }

	void Unsubscribe()
	{
		m_Source.GetCaptureStartedEvent().RemoveListener(&m_Started);
		m_Source.GetCaptureEndedEvent().RemoveListener(&m_Ended);
	}
	bool Is(const Core::IConstCapture* source) const { return &m_Source == source; }

	int m_Outstanding = 0;

private:
	// The entry may be removed, and this listener with it, while the skin UI's own events run: nothing
	// is touched after the call into the skin UI.
	class CListener : public Core::ICommand
	{
	public:
		CListener(CGUISkinData& owner, CSourceEntry& entry, bool started)
		    : m_Owner(owner), m_Entry(entry), m_Started(started)
		{
		}
		void Execute() override
		{
			if (m_Started)
				m_Owner.OnSourceCaptureStarted(m_Entry);
			else
				m_Owner.OnSourceCaptureEnded(m_Entry);
		}

	private:
		CGUISkinData& m_Owner;
		CSourceEntry& m_Entry;
		bool m_Started;
	};

	Core::IConstCapture& m_Source;
	CListener m_Started;
	CListener m_Ended;
};

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* invoker,
                           Core::IMessageLog* log)
    : m_SkinModel(timerProvider, invoker, log), m_WarningBytes(0), m_ShowWarnings(true), m_ThreadedRefresh(0),
      m_CaptureCount(0)
{
}

bool CGUISkinData::NoteWarning(const std::string& text)
{
	if (m_Warnings.count(text) != 0)
		return false;
	// A skin decides how many different files and views it names: past this much text, further
	// warnings are dropped rather than remembered.
	const size_t kMaxRememberedBytes = 1 << 20;
	if (m_WarningBytes + text.size() > kMaxRememberedBytes)
		return false;
	m_WarningBytes += text.size();
	m_Warnings.insert(text);
	return true;
}

CGUISkinData::~CGUISkinData()
{
	ClearUI();
}

void CGUISkinData::AddFontFile(const char* path, bool loaded)
{
	m_FontFiles.push_back(SFontFile{Core::CCharString(path != nullptr ? path : ""), loaded});
}

void CGUISkinData::AddWidget(GUI::IChildCreate* widget)
{
	m_Widgets.emplace_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget)
{
	m_LightWidgets.emplace_back(widget);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell* cell)
{
	m_LayoutCells.emplace_back(cell);
}

void CGUISkinData::AddDisconnectCommand(Core::ICommand* command)
{
	m_DisconnectCommands.emplace_back(command);
}

void CGUISkinData::AddTopLevelObject(Layout::ITableLayoutRow* row)
{
	m_TopLevelObjects.push_back(row);
}

void CGUISkinData::AddTopLevelObject(GUI::OpenGL::I3DObject* parent, GUI::OpenGL::I3DObject* object)
{
	m_Top3DObjects.emplace_back(parent, object);
}

void CGUISkinData::AddCaptureSource(Core::IConstCapture* source)
{
	if (source != nullptr)
		m_CaptureSources.emplace_back(new CSourceEntry(*this, *source));
}

void CGUISkinData::RemoveCaptureSource(Core::IConstCapture* source)
{
	// Taken out before the count drops: a capture-ended listener may register or remove sources.
	std::vector<std::unique_ptr<CSourceEntry>> removed;
	for (auto entry = m_CaptureSources.begin(); entry != m_CaptureSources.end();)
	{
		if ((*entry)->Is(source))
		{
			removed.push_back(std::move(*entry));
			entry = m_CaptureSources.erase(entry);
		}
		else
			++entry;
	}
	int outstanding = 0;
	for (const auto& entry : removed)
	{
		entry->Unsubscribe();
		outstanding += entry->m_Outstanding;
	}
	removed.clear();
	if (outstanding > 0)
		EndGestures(outstanding);
}

void CGUISkinData::OnSourceCaptureStarted(CSourceEntry& entry)
{
	if (m_CaptureCount == INT_MAX)
		return;
	++entry.m_Outstanding;
	if (++m_CaptureCount == 1)
		m_CaptureStartedEvent.Notify();
}

void CGUISkinData::OnSourceCaptureEnded(CSourceEntry& entry)
{
	// An end this source never started (it was registered during its gesture) counts for nothing.
	if (entry.m_Outstanding <= 0)
		return;
	--entry.m_Outstanding;
	EndGestures(1);
}

void CGUISkinData::EndGestures(int count)
{
	if (m_CaptureCount <= 0)
		return;
	m_CaptureCount = count >= m_CaptureCount ? 0 : m_CaptureCount - count;
	if (m_CaptureCount == 0)
		m_CaptureEndedEvent.Notify();
}

void CGUISkinData::Disconnect()
{
	// The layout goes off first: the collections' items leave next, and each would otherwise lay the
	// whole skin out again as it leaves.
	for (size_t i = m_LayoutCells.size(); i-- > 0;)
		if (m_LayoutCells[i] != nullptr)
			m_LayoutCells[i]->SetLayoutEnabled(false);
	m_SkinModel.DisconnectObjects();
	// A registered cell or light widget is also an owned child of its parent while attached; once out
	// of its parent it is deleted only here, exactly once.
	for (size_t i = m_LayoutCells.size(); i-- > 0;)
		if (m_LayoutCells[i] != nullptr)
			m_LayoutCells[i]->DetachFromParent();
	for (size_t i = m_LightWidgets.size(); i-- > 0;)
		if (m_LightWidgets[i] != nullptr)
			m_LightWidgets[i]->SetParent(nullptr, true);
	std::vector<std::unique_ptr<Core::ICommand>> commands;
	commands.swap(m_DisconnectCommands);
	for (auto& command : commands)
	{
		if (command != nullptr)
			command->Execute();
		command.reset();
	}
}

namespace
{
// Deletes the last entry first; an entry's destruction finds the list without it.
template <class T> void DeleteLastFirst(std::vector<std::unique_ptr<T>>& list)
{
	while (!list.empty())
	{
		std::unique_ptr<T> last = std::move(list.back());
		list.pop_back();
	}
}
} // namespace

void CGUISkinData::ClearUI()
{
	// A gesture still running is dropped without a capture-ended event.
	std::vector<std::unique_ptr<CSourceEntry>> sources;
	sources.swap(m_CaptureSources);
	sources.clear();
	m_CaptureCount = 0;

	Disconnect();
	m_SkinModel.Clear();
	m_PixelBudget.Clear();
	m_Warnings.clear();
	m_WarningBytes = 0;
	m_ShowWarnings = true;
	DeleteLastFirst(m_LayoutCells);
	while (!m_TopLevelObjects.empty())
	{
		Layout::ITableLayoutRow* row = m_TopLevelObjects.back();
		m_TopLevelObjects.pop_back();
		if (row != nullptr)
			row->Remove();
	}
	// After the model: the wrappers published over these objects are gone with it.
	while (!m_Top3DObjects.empty())
	{
		const auto entry = m_Top3DObjects.back();
		m_Top3DObjects.pop_back();
		if (entry.first != nullptr)
			entry.first->RemoveChild(entry.second);
	}
	DeleteLastFirst(m_Widgets);
	DeleteLastFirst(m_LightWidgets);
	std::vector<SFontFile> fonts;
	fonts.swap(m_FontFiles);
	for (const SFontFile& font : fonts)
		if (font.loaded)
			Graphics::UnloadFontFile(font.path.GetString());
}

void CGUISkinData::ForEachControl(ISkinWidgetOpenList& openList)
{
	for (const auto& widget : m_Widgets)
		if (widget != nullptr)
			openList.RemoveOpenCommand(widget.get());
}

} // namespace SkinEngine
} // namespace Pellix
