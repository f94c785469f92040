/*
 * Rethrows the exception being handled so that its type picks the conversion to an error object.
 */
#include "CaughtError.h"

#include <exception>

#include "BoxTexts.h"
#include "error_recovery.h"

calc::Exception CaughtError() {
    try {
        // With no exception being handled, this ends the program through std::terminate.
        throw;
    } catch (const calc::Exception& error) {
        calc::RecoverAfter(error);
        return error;
    } catch (const std::exception& error) {
        return calc::Exception(error.what());
    } catch (...) {
        return calc::Exception(kUnknownError);
    }
}
