// The events of one painter as one text: "S" for a size change and "I x,y,w,h" for each rectangle it
// asks to repaint ("S, I 0,0,40,20").
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Graphics/I2DGraphics.h"

#include <string>

namespace PellixTest
{

class CPainterEvents
{
public:
	typedef Pellix::Core::C2DRectangle C2DRectangle;

	// The painter must outlive the recorder.
	explicit CPainterEvents(const Pellix::Graphics::I2DGraphics& painter)
	    : m_Painter(painter), m_Size(this, &CPainterEvents::OnSize),
	      m_Invalidate(this, &CPainterEvents::OnInvalidate)
	{
		painter.GetSizeChangedEvent().AddListener(m_Size);
		painter.GetInvalidateEvent().AddListener(m_Invalidate);
	}
	CPainterEvents(const CPainterEvents&) = delete;
	CPainterEvents& operator=(const CPainterEvents&) = delete;
	~CPainterEvents()
	{
		m_Painter.GetSizeChangedEvent().RemoveListener(&m_Size);
		m_Painter.GetInvalidateEvent().RemoveListener(&m_Invalidate);
	}
	// The log so far, which is then forgotten.
	std::string Take()
	{
		std::string log;
		log.swap(m_Log);
		return log;
	}

private:
	void OnSize() { Add("S"); }
	void OnInvalidate(const C2DRectangle& r)
	{
		Add("I " + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
		    std::to_string(r.height));
	}
	void Add(const std::string& entry) { m_Log += (m_Log.empty() ? "" : ", ") + entry; }

	const Pellix::Graphics::I2DGraphics& m_Painter;
	Pellix::Core::TCommand<CPainterEvents> m_Size;
	Pellix::Core::TArgCommand<CPainterEvents, const C2DRectangle&> m_Invalidate;
	std::string m_Log;
};

} // namespace PellixTest
