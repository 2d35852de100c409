// Formula objects: a read-only parameter, curve or surface whose value is a compiled formula in which
// every free name is bound to another object of the model. Each change of a bound object is passed
// into the formula and announced as a change of the formula object; the bound objects' edit gestures
// are forwarded as one gesture. The formula object does not watch its sources' lives: its owner
// disconnects it before any of them goes.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/DataModel/Objects/CConstantToCaptureParamAdapter.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/DataModel/TICaptureObjectWrapper.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IConstant.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/Math/TIParametrizedFunction.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// The three kinds of object a name can be bound to.
typedef TIConstCaptureObject<float, IConstParamInfo> IParamSource;
typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> ICurveSource;
typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> ISurfaceSource;

namespace ParametrizedDetail
{
// The value base is built over the formula's own function, which it shows without owning.
template <class ValueBase, class M> struct TValueBaseMaker;

template <> struct TValueBaseMaker<CConstantToCaptureParamAdapter, Math::IConstant>
{
	struct CBase : public CConstantToCaptureParamAdapter
	{
		explicit CBase(const Math::IConstant* constant) : CConstantToCaptureParamAdapter(constant, 0) {}
	};
};

template <> struct TValueBaseMaker<CConstCaptureCurve, Math::IFunction>
{
	struct CBase : public CConstCaptureCurve
	{
		explicit CBase(const Math::IFunction* function) : CConstCaptureCurve(function, 0) {}
	};
};

template <> struct TValueBaseMaker<CConstCaptureSurface, Math::IBinaryFunction>
{
	struct CBase : public CConstCaptureSurface
	{
		explicit CBase(const Math::IBinaryFunction* function) : CConstCaptureSurface(function, 0) {}
	};
};

// Hands a source's current value to the formula under a name; true when the formula took it.
template <class M>
bool Feed(Math::TIParametrizedFunction<M>& formula, const char* name, const IParamSource& source)
{
	return formula.SetConstantParameter(name, source.GetValue());
}
template <class M>
bool Feed(Math::TIParametrizedFunction<M>& formula, const char* name, const ICurveSource& source)
{
	return formula.SetFunctionParameter(name, source.GetValue());
}
template <class M>
bool Feed(Math::TIParametrizedFunction<M>& formula, const char* name, const ISurfaceSource& source)
{
	return formula.SetBinaryFunctionParameter(name, source.GetValue());
}
} // namespace ParametrizedDetail

template <class M, class ValueBase, class Wrapper>
class TParametrizedCaptureObject : public ParametrizedDetail::TValueBaseMaker<ValueBase, M>::CBase,
                                   public virtual Wrapper
{
	typedef typename ParametrizedDetail::TValueBaseMaker<ValueBase, M>::CBase CBase;

public:
	// The binding of one name to one source; its three commands are registered with the source's
	// events exactly while the handler exists.
	template <class Source> class THandler
	{
	public:
		THandler(TParametrizedCaptureObject* owner, const char* name, const Source& source)
		    : m_Owner(owner), m_Name(name), m_Source(&source),
		      m_CaptureStarted(this, &THandler::OnCaptureStarted),
		      m_CaptureEnded(this, &THandler::OnCaptureEnded), m_ValueChanged(this, &THandler::OnValueChanged)
		{
			m_Source->GetCaptureStartedEvent().AddListener(m_CaptureStarted);
			m_Source->GetCaptureEndedEvent().AddListener(m_CaptureEnded);
			m_Source->GetValueChangedEvent().AddListener(m_ValueChanged);
		}
		THandler(const THandler&) = delete;
		THandler& operator=(const THandler&) = delete;
		~THandler()
		{
			m_Source->GetCaptureStartedEvent().RemoveListener(&m_CaptureStarted);
			m_Source->GetCaptureEndedEvent().RemoveListener(&m_CaptureEnded);
			m_Source->GetValueChangedEvent().RemoveListener(&m_ValueChanged);
		}

		void OnValueChanged() { m_Owner->Take(m_Name.GetString(), *m_Source); }
		void OnCaptureStarted() { m_Owner->OnSourceCaptureStarted(); }
		void OnCaptureEnded() { m_Owner->OnSourceCaptureEnded(); }

	private:
		TParametrizedCaptureObject* m_Owner;
		Core::CCharString m_Name;
		const Source* m_Source;
		Core::TCommand<THandler> m_CaptureStarted;
		Core::TCommand<THandler> m_CaptureEnded;
		Core::TCommand<THandler> m_ValueChanged;
	};

	// Takes the compiled formula (not null) over; reads nothing yet.
	explicit TParametrizedCaptureObject(Math::TIParametrizedFunction<M>* formula)
	    : CBase(formula->GetFunction()), m_Formula(formula), m_CaptureCount(0)
	{
		m_Constants.reserve(100);
		m_Functions.reserve(100);
		m_BinaryFunctions.reserve(100);
	}
	TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
	TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;
	// Unbinds everything before the formula (and the function the value base shows) goes.
	~TParametrizedCaptureObject() override { Disconnect(); }

	// Binds the name to the source, replacing an earlier binding of the name to a source of the same
	// kind, then takes the source's current value.
	void ConnectParameter(const char* name, const IParamSource& source) { Bind(m_Constants, name, source); }
	void ConnectParameter(const char* name, const ICurveSource& source) { Bind(m_Functions, name, source); }
	void ConnectParameter(const char* name, const ISurfaceSource& source)
	{
		Bind(m_BinaryFunctions, name, source);
	}

	// Unbinds every name without notifying anything; the formula keeps the values it was given.
	void Disconnect() override
	{
		m_CaptureCount = 0;
		m_Constants.clear();
		m_Functions.clear();
		m_BinaryFunctions.clear();
	}

	// Unbinds the name (of every kind) without notifying anything: its source is going away. The
	// formula keeps the value or function it was last given for the name.
	void ReleaseParameter(const char* name)
	{
		const std::string key(name != nullptr ? name : "");
		m_Constants.erase(key);
		m_Functions.erase(key);
		m_BinaryFunctions.erase(key);
	}

	int GetCaptureCount() const { return m_CaptureCount; }
	const Math::TIParametrizedFunction<M>& GetFormula() const { return *m_Formula; }

private:
	template <class Source>
	using TBindings = std::unordered_map<std::string, std::unique_ptr<THandler<Source>>>;

	template <class Source> void Bind(TBindings<Source>& bindings, const char* name, const Source& source)
	{
		const std::string key(name != nullptr ? name : "");
		bindings.erase(key);
		std::unique_ptr<THandler<Source>> handler(new THandler<Source>(this, key.c_str(), source));
		Take(key.c_str(), source);
		bindings[key] = std::move(handler);
	}

	template <class Source> void Take(const char* name, const Source& source)
	{
		if (ParametrizedDetail::Feed(*m_Formula, name, source))
			this->m_ValueChangedEvent.Notify();
	}

	// The gestures of all sources together make one gesture of the formula object. The count is not
	// clamped: an end without a start takes it below 0 and notifies nothing.
	void OnSourceCaptureStarted()
	{
		if (m_CaptureCount++ == 0)
			this->m_CaptureStartedEvent.Notify();
	}
	void OnSourceCaptureEnded()
	{
		if (--m_CaptureCount == 0)
			this->m_CaptureEndedEvent.Notify();
	}

	std::unique_ptr<Math::TIParametrizedFunction<M>> m_Formula;
	TBindings<IParamSource> m_Constants;
	TBindings<ICurveSource> m_Functions;
	TBindings<ISurfaceSource> m_BinaryFunctions;
	int m_CaptureCount;
};

typedef TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                   TIConstCaptureObjectWrapper<float, IConstParamInfo>>
    CFormulaParam;
typedef TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                   TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>
    CFormulaCurve;
typedef TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>
    CFormulaSurface;

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
