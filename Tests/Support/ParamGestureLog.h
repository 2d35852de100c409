// What a widget does to a model parameter, as one text: "S" when an edit gesture starts, "V" and the
// new value on every change, "E" when the gesture ends ("S, V0.6, V0.64, E"). Values are printed in the
// shortest form that reads back as the same float.
#pragma once

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/TICaptureObject.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace PellixTest
{

// Gives a test parameter its type, range, default and value in one line.
inline void DescribeParam(Pellix::DataModel::Objects::CCaptureParam& param, int type, float min, float max,
                          float value, float defaultValue = 0.0f)
{
	Pellix::DataModel::Objects::CParamInfo& info = param.GetParamInfo();
	info.SetType(type);
	info.SetMin(min);
	info.SetMax(max);
	info.SetDefault(defaultValue);
	param.SetValue(value);
}

// "0.6" for 0.6f, "nan", "inf".
inline std::string FloatText(float value)
{
	char text[32];
	for (int digits = 1; digits <= 9; ++digits)
	{
		std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
		if (std::strtof(text, nullptr) == value)
			break;
	}
	return text;
}

class CParamGestureLog
{
public:
	// The parameter must outlive the log.
	explicit CParamGestureLog(const Pellix::DataModel::IConstCaptureParam& param)
	    : m_Param(param), m_Started([this] { m_Recorder.Record("S"); }),
	      m_Changed([this] { m_Recorder.Record("V" + FloatText(m_Param.GetValue())); }),
	      m_Ended([this] { m_Recorder.Record("E"); })
	{
		m_Param.GetCaptureStartedEvent().AddListener(&m_Started);
		m_Param.GetValueChangedEvent().AddListener(&m_Changed);
		m_Param.GetCaptureEndedEvent().AddListener(&m_Ended);
	}
	CParamGestureLog(const CParamGestureLog&) = delete;
	CParamGestureLog& operator=(const CParamGestureLog&) = delete;
	~CParamGestureLog()
	{
		m_Param.GetCaptureStartedEvent().RemoveListener(&m_Started);
		m_Param.GetValueChangedEvent().RemoveListener(&m_Changed);
		m_Param.GetCaptureEndedEvent().RemoveListener(&m_Ended);
	}

	std::string GetLog() const { return m_Recorder.GetLog(); }
	// The log so far, which is then forgotten.
	std::string TakeLog() { return m_Recorder.TakeLog(); }

private:
	const Pellix::DataModel::IConstCaptureParam& m_Param;
	CEventRecorder m_Recorder;
	CFunctionCommand m_Started;
	CFunctionCommand m_Changed;
	CFunctionCommand m_Ended;
};

} // namespace PellixTest
