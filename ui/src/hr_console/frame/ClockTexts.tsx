// The clock's texts of the frame (the header's date and time, the summary band's long date):
// leaves on the page's second tick that write their own text, so the tick renders nothing of
// the console and all of them change in the same frame.
import { LiveText } from '../../shared/LiveText';
import { formatHeaderClock, formatLongDate } from '../../shared/time';
import { everySecond } from '../../shared/ticker';

export function HeaderClockText() {
  return <LiveText className="hr-frame-clock" subscribe={everySecond} read={() => formatHeaderClock(new Date())} />;
}

export function LongDateText() {
  return <LiveText subscribe={everySecond} read={() => formatLongDate(new Date())} />;
}
