// Things given before they are asked for, as the presses for the game and
// the watcher's keys are: each goes to whoever waits for the next one, or
// waits in the line while it has room.
export class WaitingLine {
  constructor(longest) {
    this.longest = longest;
    this.items = [];
    this.waiter = null;
  }

  give(item) {
    if (this.waiter) {
      const waiter = this.waiter;
      this.waiter = null;
      waiter(item);
    } else if (this.items.length < this.longest) {
      this.items.push(item);
    }
  }

  // The next thing, at once if one waits in the line, else when given.
  next() {
    if (this.items.length) return Promise.resolve(this.items.shift());
    return new Promise((done) => (this.waiter = done));
  }

  // Whoever waits is given nothing more.
  forgetWaiter() {
    this.waiter = null;
  }
}
